#pragma once

// Splits a child's output into lines, reading 8 KiB at a time. A line may be
// far longer than that, up to a cap: past it the reading stops, as it does for
// a line that is not UTF-8.

#include <asio.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orilo::acp {

// Far above any real message; a line that grows past it ends the session.
inline constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;

class LineReader {
  public:
    LineReader(asio::posix::stream_descriptor& stream, std::size_t max_line = kMaxLineBytes);

    // The next line already read, without its line feed (nor a carriage
    // return before it). After the end of the stream a last line without a
    // line feed counts too. Nothing once a line is past the cap.
    std::optional<std::string_view> take_line();

    bool ended() const { return ended_; }
    // A line, finished or not, is longer than the cap.
    bool too_long() const { return too_long_; }

    // Reads what is there without waiting; false when nothing was there yet.
    bool read_now();
    asio::awaitable<void> read_when_ready();

  private:
    static constexpr std::size_t kChunk = 8192;
    // A buffer grown past this by a long line is given back once the line is handled.
    static constexpr std::size_t kKeptCapacity = 256 * 1024;

    asio::mutable_buffer make_room();
    void finish_read(std::size_t n, const std::error_code& ec);

    asio::posix::stream_descriptor& stream_;
    std::size_t max_line_;
    std::string buffer_;
    std::size_t consumed_ = 0;  // bytes of lines already handed out
    std::size_t scan_ = 0;      // where the search for the next line feed goes on
    bool ended_ = false;
    bool too_long_ = false;
};

}  // namespace orilo::acp
