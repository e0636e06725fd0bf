/*
 * Spawns children, waits for them and collects their output on asio coroutines. spawn_process
 * turns a Command into posix_spawn arguments and returns a Child holding the pid, a pidfd and our
 * pipe ends. Waiting goes through try_wait, which stores the status; once it is stored, no waitpid
 * or signal uses the pid again, since the kernel may give that number to another process. The
 * coroutines sleep until the pidfd is readable, then ask try_wait. capture_output joins these
 * parts and leaves killing after a timeout to the destructor of Child.
 */
#include "runtime/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <cerrno>

extern char** environ;

namespace orilo {

namespace {

// Reads errno, so call it straight after the failed call, before another one can overwrite it.
std::error_code last_error() {
    return {errno, std::system_category()};
}

// Closes the fds it holds unless released.
class FdSet {
  public:
    ~FdSet() {
        for (int fd : fds_)
            if (fd >= 0)
                ::close(fd);
    }
    int add(int fd) {
        fds_.push_back(fd);
        return fd;
    }
    // Gives fd up to another owner: its entry becomes -1, which the destructor skips, so the
    // number is not closed twice.
    void release(int fd) {
        for (int& held : fds_)
            if (held == fd)
                held = -1;
    }

  private:
    std::vector<int> fds_;
};

std::vector<std::string> child_environment(const Command& command) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        env.emplace_back(*e);
    for (const auto& [name, value] : command.env) {
        const std::string prefix = name + "=";
        // Removing older entries first leaves one per name: the pairs A, 1 and A, 2 end as just
        // A=2. The "=" in the prefix keeps AB=x from matching A.
        std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(prefix); });
        env.push_back(prefix + value);
    }
    return env;
}

// An "=" in the name would move the border between name and value, and a NUL would cut the entry
// short as a C string.
bool valid_env_name(const std::string& name) {
    return !name.empty() && name.find('=') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool has_nul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

std::optional<int> ExitStatus::code() const {
    // On Linux a raw status of 768 (3 * 256) gives 3 here, while a raw 9 means death by signal 9
    // and gives nothing.
    if (WIFEXITED(raw_))
        return WEXITSTATUS(raw_);
    return std::nullopt;
}

std::optional<int> ExitStatus::signal() const {
    if (WIFSIGNALED(raw_))
        return WTERMSIG(raw_);
    return std::nullopt;
}

std::string ExitStatus::describe() const {
    if (auto c = code())
        return "exit status: " + std::to_string(*c);
    if (auto s = signal()) {
        std::string text = "signal: " + std::to_string(*s);
        if (const char* name = sigabbrev_np(*s))
            text += std::string(" (SIG") + name + ")";
        // A raw 139 is 128 + 11, the core flag plus SIGSEGV, and reads "signal: 11 (SIGSEGV) (core
        // dumped)".
        if (WCOREDUMP(raw_))
            text += " (core dumped)";
        return text;
    }
    return "unknown status " + std::to_string(raw_);
}

Child::Child(pid_t pid, int pidfd, const asio::any_io_executor& executor, bool own_group)
    : pid_(pid), own_group_(own_group), pidfd_raw_(pidfd), pidfd_(std::in_place, executor, pidfd) {}

Child::Child(Child&& other) noexcept
    : stdin_pipe(std::move(other.stdin_pipe)),
      stdout_pipe(std::move(other.stdout_pipe)),
      stderr_pipe(std::move(other.stderr_pipe)),
      pid_(std::exchange(other.pid_, -1)),
      own_group_(other.own_group_),
      pidfd_raw_(std::exchange(other.pidfd_raw_, -1)),
      pidfd_(std::move(other.pidfd_)),
      status_(other.status_) {
    // A moved-from optional still counts as full, so it is emptied by hand. With its pid_ at -1,
    // the destructor of other leaves the process alone.
    other.pidfd_.reset();
}

Child::~Child() {
    if (pid_ <= 0)
        return;
    // Our ends of the pipes go first, so a child blocked on them sees the end.
    stdin_pipe.reset();
    stdout_pipe.reset();
    stderr_pipe.reset();
    reap_blocking();
}

bool Child::end_group_once_ended() {
    siginfo_t info{};
    int rc;
    do {
        // WNOWAIT leaves the child unreaped, so its pid stays taken until the group is killed.
        // WNOHANG makes the call return 0 for a running child too; si_pid then stays 0, which
        // tells the two cases apart.
        rc = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (rc < 0 && errno == EINTR);
    if (rc != 0 || info.si_pid != pid_)
        return false;
    ::kill(-pid_, SIGKILL);
    return true;
}

std::optional<ExitStatus> Child::try_wait() {
    if (status_)
        return status_;
    // The group has to be killed before waitpid frees the pid. While the leader runs there is
    // nothing to reap, so waitpid is not tried.
    if (own_group_ && !end_group_once_ended())
        return std::nullopt;
    int raw = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &raw, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got == pid_)
        status_.emplace(raw);
    return status_;
}

void Child::send_signal(int number) {
    // For a moved-from handle pid_ is -1, and kill(-1) would address every process we may signal.
    if (status_ || pid_ <= 0)
        return;
    ::kill(own_group_ ? -pid_ : pid_, number);
}

void Child::terminate() {
    send_signal(SIGTERM);
}

void Child::kill() {
    send_signal(SIGKILL);
}

void Child::reap_blocking() {
    if (status_)
        return;
    // A child that has already ended keeps its real status, and its group is cleared on the way.
    // Otherwise SIGKILL goes out first, so that the waitpid below, which blocks this thread, can
    // finish.
    if (try_wait())
        return;
    send_signal(SIGKILL);
    int raw = 0;
    pid_t got;
    do {
        got = ::waitpid(pid_, &raw, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid_)
        status_.emplace(raw);
}

namespace {

// Completes once the pidfd is readable, that is once the child has ended.
// Asio waits only for the next readiness edge, so after queuing the wait we
// look once more and cancel it ourselves if the child ended in between.
asio::awaitable<void> exit_signal(asio::posix::stream_descriptor& pidfd) {
    std::error_code ec;
    auto token = asio::redirect_error(asio::use_awaitable, ec);
    co_await asio::async_initiate<decltype(token), void(std::error_code)>(
        [&](auto handler) {
            pidfd.async_wait(asio::posix::stream_descriptor::wait_read, std::move(handler));
            pollfd p{pidfd.native_handle(), POLLIN, 0};
            if (::poll(&p, 1, 0) > 0)
                pidfd.cancel();
        },
        token);
    // Our own cancel() and a cancelled coroutine both set ec to operation_aborted, so ec is not
    // consulted. The cancellation state tells them apart: only the second throws, the first
    // returns as a normal wake-up.
    asio::cancellation_state state = co_await asio::this_coro::cancellation_state;
    if (state.cancelled() != asio::cancellation_type::none)
        throw asio::system_error(asio::error::operation_aborted);
}

}  // namespace

asio::awaitable<ExitStatus> Child::wait() {
    for (;;) {
        // Looking before sleeping covers a child that has already ended. A return from exit_signal
        // is only a hint; try_wait decides, and the loop sleeps again if it has nothing.
        if (auto status = try_wait())
            co_return *status;
        co_await exit_signal(*pidfd_);
    }
}

asio::awaitable<std::optional<ExitStatus>> Child::wait_for(
    std::chrono::steady_clock::duration limit) {
    using namespace asio::experimental::awaitable_operators;
    // Created once, outside the loop, so that repeated wake-ups share one limit instead of each
    // starting a new one.
    asio::steady_timer timer(co_await asio::this_coro::executor, limit);
    for (;;) {
        if (auto status = try_wait())
            co_return status;
        auto which = co_await (exit_signal(*pidfd_) || timer.async_wait(asio::use_awaitable));
        // Index 1 means the timer won. The last look still catches a child that ended at about the
        // same moment.
        if (which.index() == 1)
            co_return try_wait();
    }
}

Result<Child, std::error_code> spawn_process(const asio::any_io_executor& executor,
                                             const Command& command) {
    const std::string program = command.program.string();
    // These strings are passed on as C strings, where an embedded NUL would silently cut them
    // short.
    if (program.empty() || has_nul(program))
        return fail(std::make_error_code(std::errc::invalid_argument));
    for (const auto& arg : command.args)
        if (has_nul(arg))
            return fail(std::make_error_code(std::errc::invalid_argument));
    for (const auto& [name, value] : command.env)
        if (!valid_env_name(name) || has_nul(value))
            return fail(std::make_error_code(std::errc::invalid_argument));

    std::vector<std::string> args;
    args.push_back(program);
    args.insert(args.end(), command.args.begin(), command.args.end());
    std::vector<char*> argv;
    // argv points into the strings themselves, so it is filled only once args has stopped growing:
    // a reallocation would leave dangling pointers. Neither args nor env may change before the
    // spawn.
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = child_environment(command);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    struct Cleanup {
        posix_spawn_file_actions_t* actions;
        posix_spawnattr_t* attr;
        ~Cleanup() {
            posix_spawn_file_actions_destroy(actions);
            posix_spawnattr_destroy(attr);
        }
    } cleanup{&actions, &attr};

    // The child starts with no blocked signals and default dispositions (we
    // ignore SIGPIPE; it must not).
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (command.own_process_group) {
        // Group 0 makes the child's own pid its group id, which is what lets kill(-pid_) reach the
        // group later.
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);

    // On success this still closes the child's ends on return. If we kept a write end open,
    // reading that pipe would never reach end of file.
    FdSet fds;
    int parent_end[3] = {-1, -1, -1};
    const Stdio modes[3] = {command.stdin_mode, command.stdout_mode, command.stderr_mode};
    for (int target = 0; target < 3; ++target) {
        switch (modes[target]) {
            case Stdio::Inherit:
                break;
            case Stdio::Null:
                posix_spawn_file_actions_addopen(&actions, target, "/dev/null",
                                                 target == 0 ? O_RDONLY : O_WRONLY, 0);
                break;
            case Stdio::Pipe: {
                int p[2];
                // O_CLOEXEC keeps both ends from leaking into other programs we start. The dup2
                // copy on 0, 1 or 2 lacks the flag, so it survives the exec.
                if (::pipe2(p, O_CLOEXEC) != 0)
                    return fail(last_error());
                fds.add(p[0]);
                fds.add(p[1]);
                const int child_end = target == 0 ? p[0] : p[1];
                parent_end[target] = target == 0 ? p[1] : p[0];
                posix_spawn_file_actions_adddup2(&actions, child_end, target);
                break;
            }
        }
    }
    if (command.cwd) {
        const std::string cwd = command.cwd->string();
        if (has_nul(cwd))
            return fail(std::make_error_code(std::errc::invalid_argument));
        // The call copies the path, so cwd may go out of scope before the spawn. A relative
        // program containing "/" is resolved from this new folder.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    }

    pid_t pid = -1;
    const bool search = program.find('/') == std::string::npos;
    const int rc =
        search ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data())
               : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    // posix_spawn returns its error number instead of setting errno, so last_error would not serve
    // here.
    if (rc != 0)
        return fail(std::error_code(rc, std::system_category()));

    // Nothing has reaped the child yet, so pid still names it even if it has already exited.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        // Saved before kill and waitpid can overwrite errno. No Child exists yet to clean up, so
        // the process is killed and reaped here.
        const auto error = last_error();
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return fail(error);
    }

    Child child(pid, pidfd, executor, command.own_process_group);
    std::optional<asio::posix::stream_descriptor>* pipes[3] = {
        &child.stdin_pipe, &child.stdout_pipe, &child.stderr_pipe};
    for (int target = 0; target < 3; ++target) {
        if (parent_end[target] < 0)
            continue;
        // The stream descriptor closes this end from now on, so fds has to let go of it.
        fds.release(parent_end[target]);
        pipes[target]->emplace(executor, parent_end[target]);
    }
    return child;
}

namespace {

asio::awaitable<void> read_all(asio::posix::stream_descriptor& pipe, std::string& into) {
    char buffer[8192];
    for (;;) {
        std::error_code ec;
        const std::size_t n = co_await pipe.async_read_some(
            asio::buffer(buffer), asio::redirect_error(asio::use_awaitable, ec));
        // End of file and read errors both end the text with what has arrived. Only cancellation
        // throws, so that the awaiting operators see an aborted read, not a finished one.
        into.append(buffer, n);
        if (ec == asio::error::operation_aborted)
            throw asio::system_error(ec);
        if (ec)
            co_return;
    }
}

}  // namespace

asio::awaitable<Result<CapturedOutput, CaptureError>> capture_output(
    Command command, std::chrono::steady_clock::duration limit) {
    using namespace asio::experimental::awaitable_operators;
    const auto executor = co_await asio::this_coro::executor;
    // Overrides the caller's modes, as both pipes are read below; stdin_mode stays as given.
    command.stdout_mode = Stdio::Pipe;
    command.stderr_mode = Stdio::Pipe;
    auto started = spawn_process(executor, command);
    if (!started.ok())
        co_return fail(CaptureError{CaptureError::SpawnFailed, started.error()});
    Child child = std::move(started).value();

    std::string out, err;
    std::optional<ExitStatus> status;
    auto run = [&]() -> asio::awaitable<void> {
        // Both pipes are drained at once: read one after the other, a child blocked on a full
        // stderr pipe would never close stdout. Each read ends when the last holder of the write
        // end closes it.
        co_await (read_all(*child.stdout_pipe, out) && read_all(*child.stderr_pipe, err));
        status = co_await child.wait();
    };
    asio::steady_timer timer(executor, limit);
    co_await (run() || timer.async_wait(asio::use_awaitable));
    // status is set only as the last step of run, so an empty one means time ran out, perhaps with
    // the child done but a pipe still open. Returning destroys child, which kills it if it still
    // runs.
    if (!status)
        co_return fail(CaptureError{CaptureError::TimedOut, {}});
    co_return CapturedOutput{*status, std::move(out), std::move(err)};
}

}  // namespace orilo
