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
    std::string_view left = bytes;
    while (!left.empty()) {
        const ssize_t n = ::write(fd_, left.data(), left.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
}

asio::awaitable<void> stderr_loop(asio::posix::stream_descriptor pipe,
                                  std::optional<std::filesystem::path> log_path,
                                  std::shared_ptr<StderrTail> tail, OneShotSender<Unit> done) {
    AgentLog log = log_path ? AgentLog::open(*log_path) : AgentLog();
    auto keep = [&](const std::string& line) {
        log.append_line(line);
        tail->append(line);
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
        if (error)
            break;
    }
    if (auto last = splitter.finish())
        keep(*last);
    (void)done;
}

}  // namespace orilo::acp
