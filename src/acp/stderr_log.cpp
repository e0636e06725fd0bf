#include "acp/stderr_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace orilo::acp {

// One log file as every session of the process writes to it. A session in the middle of a
// long line owns the file until the line ends; what the others write meanwhile waits, each
// session's bytes apart and in order, and goes out when the owner is done.
class SharedLogFile {
  public:
    explicit SharedLogFile(int fd) : fd_(fd) {}
    ~SharedLogFile() { ::close(fd_); }
    SharedLogFile(const SharedLogFile&) = delete;
    SharedLogFile& operator=(const SharedLogFile&) = delete;

    void line(std::uint64_t writer, std::string_view line) {
        std::string bytes(line);
        bytes += '\n';
        std::lock_guard lock(mutex_);
        if (owner_ && *owner_ != writer) {
            wait(writer, bytes, false);
            return;
        }
        write(bytes);
        if (owner_) {
            owner_.reset();
            hand_on();
        }
    }

    void piece(std::uint64_t writer, std::string_view bytes) {
        std::lock_guard lock(mutex_);
        if (!owner_)
            owner_ = writer;
        if (*owner_ == writer)
            write(bytes);
        else
            wait(writer, bytes, true);
    }

    // The writer is gone: a line it left unfinished ends there.
    void release(std::uint64_t writer) {
        std::lock_guard lock(mutex_);
        for (Waiting& w : waiting_) {
            if (w.writer == writer && w.in_long_line) {
                w.bytes += '\n';
                w.in_long_line = false;
            }
        }
        if (owner_ == writer) {
            write("\n");
            owner_.reset();
            hand_on();
        }
    }

  private:
    struct Waiting {
        std::uint64_t writer;
        std::string bytes;
        bool in_long_line;
    };
    // Beyond this, waiting lines go out at once: a line without end must not make the
    // others pile up without end.
    static constexpr std::size_t kMaxWaiting = 1024 * 1024;

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    void wait(std::uint64_t writer, std::string_view bytes, bool in_long_line) {
        auto found = std::find_if(waiting_.begin(), waiting_.end(),
                                  [&](const Waiting& w) { return w.writer == writer; });
        if (found == waiting_.end())
            found = waiting_.insert(waiting_.end(), Waiting{writer, {}, false});
        found->bytes += bytes;
        found->in_long_line = in_long_line;
        waiting_bytes_ += bytes.size();
        if (waiting_bytes_ <= kMaxWaiting)
            return;
        for (Waiting& w : waiting_) {
            write(w.bytes);
            w.bytes.clear();
        }
        waiting_bytes_ = 0;
    }

    // The owner is done: the waiting bytes go out, until one writer is itself in the middle
    // of a long line, which then owns the file.
    void hand_on() {
        while (!waiting_.empty()) {
            Waiting next = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            waiting_bytes_ -= next.bytes.size();
            write(next.bytes);
            if (next.in_long_line) {
                owner_ = next.writer;
                return;
            }
        }
    }

    std::mutex mutex_;
    const int fd_;
    std::optional<std::uint64_t> owner_;
    std::vector<Waiting> waiting_;
    std::size_t waiting_bytes_ = 0;
};

namespace {

// The open log files by path, shared while any session writes to them.
std::shared_ptr<SharedLogFile> shared_log_file(const std::filesystem::path& path) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::weak_ptr<SharedLogFile>> open_files;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    const std::filesystem::path key = (ec ? path : absolute).lexically_normal();
    std::lock_guard lock(mutex);
    if (auto file = open_files[key].lock())
        return file;
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    auto file = std::make_shared<SharedLogFile>(fd);
    open_files[key] = file;
    return file;
}

}  // namespace

AgentLog AgentLog::open(const std::filesystem::path& path) {
    static std::atomic<std::uint64_t> next_writer{1};
    std::shared_ptr<SharedLogFile> file = shared_log_file(path);
    if (!file)
        return AgentLog();
    return AgentLog(std::move(file), next_writer.fetch_add(1));
}

AgentLog& AgentLog::operator=(AgentLog&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::move(other.file_);
        writer_ = other.writer_;
    }
    return *this;
}

AgentLog::~AgentLog() {
    close();
}

void AgentLog::close() {
    if (file_)
        file_->release(writer_);
    file_.reset();
}

void AgentLog::append_line(std::string_view line) {
    if (file_)
        file_->line(writer_, line);
}

void AgentLog::append_piece(std::string_view bytes) {
    if (file_)
        file_->piece(writer_, bytes);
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
            log.append_piece(*piece);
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
