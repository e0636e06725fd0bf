#pragma once

// Child processes started with posix_spawn. The handle owns the process: when
// it is dropped while the child still runs, the child is killed and reaped, so
// no zombie is left behind. Only the child itself is killed, never its own
// children, unless it was started as the leader of a process group of its own.

#include <sys/types.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/result.h"

namespace orilo {

enum class Stdio { Inherit, Null, Pipe };

struct Command {
    std::filesystem::path program;  // without a "/" it is looked up on PATH
    std::vector<std::string> args;
    std::optional<std::filesystem::path> cwd;
    // Set over the inherited environment, in order (a later pair wins).
    std::vector<std::pair<std::string, std::string>> env;
    Stdio stdin_mode = Stdio::Inherit;
    Stdio stdout_mode = Stdio::Inherit;
    Stdio stderr_mode = Stdio::Inherit;
    // Starts the child as the leader of a new process group. Its signals then go to the
    // whole group, and once the child has ended what is left of the group is killed with
    // it: the processes it started do not outlive it.
    bool own_process_group = false;
};

// How a child ended: the raw status from waitpid.
class ExitStatus {
  public:
    explicit ExitStatus(int raw) : raw_(raw) {}
    bool success() const { return code() == 0; }
    std::optional<int> code() const;
    std::optional<int> signal() const;
    // "exit status: 3", or "signal: 9 (SIGKILL)".
    std::string describe() const;
    int raw() const { return raw_; }

  private:
    int raw_;
};

class Child {
  public:
    Child(pid_t pid, int pidfd, const asio::any_io_executor& executor, bool own_group = false);
    Child(Child&& other) noexcept;
    Child& operator=(Child&&) = delete;
    Child(const Child&) = delete;
    ~Child();

    pid_t id() const { return pid_; }
    int pidfd() const { return pidfd_raw_; }

    // The parent's ends of the pipes asked for in the Command.
    std::optional<asio::posix::stream_descriptor> stdin_pipe;
    std::optional<asio::posix::stream_descriptor> stdout_pipe;
    std::optional<asio::posix::stream_descriptor> stderr_pipe;

    // The status when the child has ended (reaping it), without waiting.
    std::optional<ExitStatus> try_wait();
    asio::awaitable<ExitStatus> wait();
    // Waits at most `limit`; nothing when the child still runs then.
    asio::awaitable<std::optional<ExitStatus>> wait_for(std::chrono::steady_clock::duration limit);
    // SIGTERM, and SIGKILL, to the child (its group when it has its own); nothing
    // happens once it has been reaped.
    void terminate();
    void kill();

  private:
    void reap_blocking();
    void send_signal(int number);
    // Once the child has ended, and before it is reaped (so that its id still names its
    // group and nothing else), the rest of its group is killed. False while it runs.
    bool end_group_once_ended();

    pid_t pid_ = -1;
    bool own_group_ = false;
    int pidfd_raw_ = -1;
    std::optional<asio::posix::stream_descriptor> pidfd_;
    std::optional<ExitStatus> status_;
};

// Starts `command`. The error is the errno of the failed step, exec errors
// included (ENOENT, EACCES, ETXTBSY, and a working folder that cannot be entered).
Result<Child, std::error_code> spawn_process(const asio::any_io_executor& executor,
                                             const Command& command);

struct CapturedOutput {
    ExitStatus status;
    std::string out;
    std::string err;
};

struct CaptureError {
    enum Kind { SpawnFailed, TimedOut } kind;
    std::error_code error;  // for SpawnFailed
};

// Runs `command` with standard output and error captured and waits for its
// exit and all of its output, at most `limit`; past it the child is killed.
asio::awaitable<Result<CapturedOutput, CaptureError>> capture_output(
    Command command, std::chrono::steady_clock::duration limit);

}  // namespace orilo
