#include "acp/stderr_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace orilo::acp {

AgentLog AgentLog::open(const std::filesystem::path& path) {
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    return AgentLog(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
}

AgentLog::AgentLog(AgentLog&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

AgentLog& AgentLog::operator=(AgentLog&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

AgentLog::~AgentLog() {
    if (fd_ >= 0)
        ::close(fd_);
}

void AgentLog::append_line(std::string_view line) {
    if (fd_ < 0)
        return;
    // One write per line, so lines of sessions running side by side stay whole.
    std::string bytes(line);
    bytes += '\n';
    append(bytes);
}

void AgentLog::append(std::string_view bytes) {
    if (fd_ < 0)
        return;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

namespace {

// An unfinished line longer than this goes to the log in pieces, so a child
// that writes without line feeds cannot make us hold all of it.
constexpr std::size_t kMaxHeldLine = 64 * 1024;

// Adds to the start of a long line what the tail can still use of `bytes`;
// a little more than it keeps, so that it can cut before a character.
void add_to_start(std::string& start, std::string_view bytes) {
    constexpr std::size_t kWanted = StderrTail::kMaxLineBytes + 4;
    if (start.size() < kWanted)
        start.append(bytes.substr(0, kWanted - start.size()));
}

}  // namespace

asio::awaitable<void> stderr_loop(asio::posix::stream_descriptor pipe,
                                  std::optional<std::filesystem::path> log_path,
                                  std::shared_ptr<StderrTail> tail, OneShotSender<Unit> done) {
    AgentLog log = log_path ? AgentLog::open(*log_path) : AgentLog();
    // The start of a long line whose first pieces are already in the log;
    // the tail keeps no more of a line than this anyway.
    std::string long_start;
    bool in_long_line = false;
    auto keep = [&](const std::string& line) {
        log.append_line(line);
        if (!in_long_line) {
            tail->append(line);
            return;
        }
        add_to_start(long_start, line);
        tail->append(long_start);
        long_start.clear();
        in_long_line = false;
    };
    // Bytes that are not UTF-8 are no reason to stop: a closed pipe would make
    // the child's next write fail and every later line would be lost.
    LineSplitter splitter;
    std::array<char, 8192> buffer;
    for (;;) {
        std::error_code error;
        const std::size_t n = co_await pipe.async_read_some(
            asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, error));
        for (const auto& line : splitter.feed(std::string_view(buffer.data(), n)))
            keep(line);
        if (auto piece = splitter.take_long_start(kMaxHeldLine)) {
            log.append(*piece);
            add_to_start(long_start, *piece);
            in_long_line = true;
        }
        if (error)
            break;
    }
    if (auto last = splitter.finish())
        keep(*last);
    else if (in_long_line)
        keep("");
    (void)done;
}

}  // namespace orilo::acp
