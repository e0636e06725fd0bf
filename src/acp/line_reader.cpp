/*
 * Cuts a byte stream into lines kept in one growing buffer. A caller drains take_line until it
 * gives nothing, checks too_long and ended, then reads more. The returned views point into the
 * buffer, and a read erases handled bytes and may reallocate, so a view must not be used after the
 * next read.
 */
#include "acp/line_reader.h"

namespace orilo::acp {

LineReader::LineReader(asio::posix::stream_descriptor& stream, std::size_t max_line)
    : stream_(stream), max_line_(max_line) {
    std::error_code ignored;
    stream_.non_blocking(true, ignored);
}

std::optional<std::string_view> LineReader::take_line() {
    if (too_long_)
        return std::nullopt;
    // Starting at scan_ spares a long line from being searched again from its start after each
    // chunk.
    const auto newline = buffer_.find('\n', scan_);
    std::size_t line_end;
    if (newline != std::string::npos) {
        line_end = newline;
        scan_ = newline + 1;
    } else {
        scan_ = buffer_.size();
        // Checked on the unfinished line too, or a stream without line feeds would grow the buffer
        // without limit.
        if (buffer_.size() - consumed_ > max_line_) {
            too_long_ = true;
            return std::nullopt;
        }
        if (!ended_ || consumed_ == buffer_.size())
            return std::nullopt;
        line_end = scan_;
    }
    std::string_view line(buffer_.data() + consumed_, line_end - consumed_);
    // The chunk that passes the cap may also bring the line feed, so a finished line needs its own
    // check.
    if (line.size() > max_line_) {
        too_long_ = true;
        return std::nullopt;
    }
    consumed_ = scan_;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

bool LineReader::read_now() {
    std::error_code ec;
    const std::size_t n = stream_.read_some(make_room(), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
        // Takes back the room make_room added; left in, its 8192 bytes would be read as input.
        buffer_.resize(buffer_.size() - kChunk);
        return false;
    }
    finish_read(n, ec);
    return true;
}

asio::awaitable<void> LineReader::read_when_ready() {
    std::error_code ec;
    const std::size_t n = co_await stream_.async_read_some(
        make_room(), asio::redirect_error(asio::use_awaitable, ec));
    finish_read(n, ec);
}

asio::mutable_buffer LineReader::make_room() {
    // Keep only the unfinished line.
    if (consumed_ > 0) {
        buffer_.erase(0, consumed_);
        scan_ -= consumed_;
        consumed_ = 0;
        // Memory a long line took is given back once it has been handled.
        if (buffer_.capacity() > kKeptCapacity && buffer_.size() + kChunk <= kKeptCapacity)
            std::string(buffer_).swap(buffer_);
    }
    buffer_.resize(buffer_.size() + kChunk);
    return asio::buffer(buffer_.data() + buffer_.size() - kChunk, kChunk);
}

void LineReader::finish_read(std::size_t n, const std::error_code& ec) {
    // With 30 bytes kept and 5 read, the size goes from 8222 to 35. Bytes that came along with an
    // error are kept as well.
    buffer_.resize(buffer_.size() - kChunk + n);
    if (ec)
        ended_ = true;
}

}  // namespace orilo::acp
