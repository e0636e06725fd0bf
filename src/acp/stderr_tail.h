#pragma once

// The last lines the agent's client wrote to its standard error, kept for the
// messages of failed starts and exits.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::acp {

class StderrTail {
  public:
    static constexpr std::size_t kMaxLines = 60;
    // Of a longer line only its start is kept, so a child that writes
    // megabytes on one line cannot make the tail grow with it.
    static constexpr std::size_t kMaxLineBytes = 16 * 1024;

    // Keeps a copy of the line (at most kMaxLineBytes of it, cut before a
    // character), invalid UTF-8 replaced by U+FFFD; the oldest line goes once
    // more than kMaxLines are kept.
    void append(std::string_view line);
    // Oldest first.
    std::vector<std::string> lines() const;

  private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

// Cuts a byte stream into lines at line feeds, dropping a carriage return
// right before one. Bytes are kept as they are.
class LineSplitter {
  public:
    // The lines completed by `bytes`.
    std::vector<std::string> feed(std::string_view bytes);
    // At the end of the stream: the last line when it had no line feed.
    std::optional<std::string> finish();
    // When the unfinished line holds more than `limit` bytes: those bytes,
    // taken out (the line goes on with the next ones). A carriage return at
    // their end is held back, as it may come right before the line feed.
    std::optional<std::string> take_long_start(std::size_t limit);

  private:
    std::string partial_;
};

}  // namespace orilo::acp
