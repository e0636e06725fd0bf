/*
 * Starts real programs and checks what reaches the child, what comes back, and who is killed and
 * reaped. Commands built by shell or program go either to capture_output, which collects both
 * streams under a time limit, or to spawn_process, which gives a Child handle that kills and reaps
 * its process when destroyed. Long-lived children run sleep 30, far beyond the time a test needs,
 * so an earlier end is owed to the code under test. Reaping is checked with waitpid, which works
 * only for direct children of the test process.
 */
#include "runtime/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/processes.h"
#include "support/run_sync.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using namespace std::chrono_literals;
using testing::run_sync;
using testing_support::TempDir;
namespace fs = std::filesystem;

// Standard input is null, so a script that reads meets its end at once instead of waiting on the
// terminal. Tests that feed the child change stdin_mode afterwards.
Command shell(std::string script) {
    Command c;
    c.program = "/bin/sh";
    c.args = {"-c", std::move(script)};
    c.stdin_mode = Stdio::Null;
    return c;
}

// Throws rather than asserts, because gtest's ASSERT macros can only be used in functions
// returning void.
CapturedOutput capture(WorkerRuntime& runtime, Command c, std::chrono::seconds limit = 10s) {
    auto result = run_sync(runtime, capture_output(std::move(c), limit));
    if (!result.ok())
        throw std::runtime_error("capture failed");
    return std::move(result).value();
}

// Runs the program without a shell in between, so a failed exec is reported for this very path and
// the child's pid is the program's own.
Command program(fs::path path, std::vector<std::string> args = {}) {
    Command c;
    c.program = std::move(path);
    c.args = std::move(args);
    return c;
}

// True once `pid` has been reaped (it is no child of ours any more).
bool reaped(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

TEST(Process, EnvironmentOverlayAndWorkingFolderReachTheChild) {
    WorkerRuntime runtime;
    TempDir dir;
    ::setenv("ORILO_TEST_INHERITED", "kept", 1);
    ::setenv("ORILO_TEST_REPLACED", "old", 1);
    auto c = shell(
        "printf '%s|%s|%s|%s' \"$ORILO_TEST_INHERITED\" \"$ORILO_TEST_REPLACED\" "
        "\"$ORILO_TEST_NEW\" \"$(pwd)\"");
    c.cwd = dir.path();
    // A name given twice takes the later value, and that value replaces the inherited one.
    c.env = {{"ORILO_TEST_REPLACED", "first"},
             {"ORILO_TEST_NEW", "a b"},
             {"ORILO_TEST_REPLACED", "second"}};
    auto out = capture(runtime, c);
    // The path is made canonical because pwd may print the resolved folder when the temporary one
    // lies behind a symbolic link.
    EXPECT_EQ(out.out, "kept|second|a b|" + fs::canonical(dir.path()).string());
    EXPECT_TRUE(out.status.success());
}

TEST(Process, StatusAndBothStreamsAreCaptured) {
    WorkerRuntime runtime;
    auto out = capture(runtime, shell("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(out.out, "out\n");
    EXPECT_EQ(out.err, "err\n");
    EXPECT_EQ(out.status.code(), 3);
    EXPECT_EQ(out.status.describe(), "exit status: 3");
    // A null standard input reads as empty at once.
    EXPECT_EQ(capture(runtime, shell("cat; echo done")).out, "done\n");
}

TEST(Process, ExecErrorsReachTheCaller) {
    WorkerRuntime runtime;
    TempDir dir;
    const fs::path not_executable = dir.path() / "plain";
    std::ofstream(not_executable) << "#!/bin/sh\n";
    fs::permissions(not_executable, fs::perms::owner_read | fs::perms::owner_write);
    // A copy of a program still open for writing cannot be executed.
    const fs::path busy = dir.path() / "busy";
    fs::copy_file("/bin/true", busy);
    // O_CLOEXEC keeps this descriptor out of programs started meanwhile; one that inherited it
    // would keep the file busy after the close below.
    const int writer = ::open(busy.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);

    struct Case {
        const char* name;
        Command command;
        int error;
    };
    // The shell itself exists, so ENOENT can only come from changing to the folder.
    Command missing_cwd = shell("true");
    missing_cwd.cwd = dir.path() / "nowhere";
    const Case cases[] = {
        {"missing program", program(dir.path() / "missing"), ENOENT},
        {"not on PATH", program("orilo-no-such-program"), ENOENT},
        {"no execute permission", program(not_executable), EACCES},
        {"text file busy", program(busy), ETXTBSY},
        {"missing working folder", missing_cwd, ENOENT},
    };
    for (const auto& c : cases) {
        auto started = spawn_process(runtime.executor(), c.command);
        ASSERT_FALSE(started.ok()) << c.name;
        EXPECT_EQ(started.error().value(), c.error) << c.name << ": " << started.error().message();
    }
    ::close(writer);
    // The same file starts once the writer is closed, which ties ETXTBSY to the open descriptor.
    EXPECT_TRUE(spawn_process(runtime.executor(), program(busy)).ok());
}

TEST(Process, ADroppedChildIsKilledAndReaped) {
    WorkerRuntime runtime;
    pid_t pid;
    int pidfd;
    {
        auto child = spawn_process(runtime.executor(), program("/bin/sleep", {"30"}));
        ASSERT_TRUE(child.ok());
        pid = child->id();
        // The duplicate stays usable after the Child is gone, and a pidfd names the process
        // itself, not a number that could be used again.
        pidfd = ::dup(child->pidfd());
        // The program still runs, so waitpid returns 0 and changes nothing. Had it ended, this
        // very call would reap it.
        EXPECT_FALSE(reaped(pid));
    }
    pollfd p{pidfd, POLLIN, 0};
    // A timeout of zero: the kill must be complete when the handle's destructor returns, not some
    // time later.
    EXPECT_EQ(::poll(&p, 1, 0), 1);  // the process has ended
    EXPECT_TRUE(reaped(pid));
    ::close(pidfd);
}

TEST(Process, TheChildsOwnChildrenAreNotKilled) {
    WorkerRuntime runtime;
    // The shell prints the pid of a background sleep and then turns into a second sleep through
    // exec, so killing the child must leave the first one running.
    auto c = shell("sleep 30 & echo $!; exec sleep 30");
    c.stdout_mode = Stdio::Pipe;
    pid_t grandchild = 0;
    {
        auto child = spawn_process(runtime.executor(), c);
        ASSERT_TRUE(child.ok());
        std::string line = run_sync(runtime, [&]() -> asio::awaitable<std::string> {
            std::string text;
            co_await asio::async_read_until(*child->stdout_pipe, asio::dynamic_buffer(text), '\n',
                                            asio::use_awaitable);
            co_return text;
        }());
        grandchild = std::stoi(line);
    }
    // The third field is the process state, S for sleeping and R for running; a killed process
    // would show Z or have no such file. Splitting at white space works because the program's name
    // contains none.
    std::ifstream stat("/proc/" + std::to_string(grandchild) + "/stat");
    std::string pid_field, name, state;
    stat >> pid_field >> name >> state;
    EXPECT_TRUE(state == "S" || state == "R") << state;
    ::kill(grandchild, SIGKILL);
}

// A child with a group of its own takes what it started with it, however it ends.
TEST(Process, AChildWithItsOwnGroupLeavesNothingOfItBehind) {
    // Each script leaves a program running in the shell's group, and end brings the shell down in
    // its own way; in the first row it does nothing, and leaving the scope drops the handle. In
    // the third the shell sits in wait, which a trapped signal interrupts, so its exit runs at
    // once.
    const struct {
        const char* name;
        const char* script;  // prints the pid of a program it started and left running
        std::function<asio::awaitable<void>(Child&)> end;
    } cases[] = {
        {"handle dropped", "sleep 30 & echo $!; exec sleep 30",
         [](Child&) -> asio::awaitable<void> { co_return; }},
        {"ended by itself", "sleep 30 & echo $!; read line",
         [](Child& child) -> asio::awaitable<void> {
             child.stdin_pipe.reset();  // the shell ends at the end of its input
             co_await child.wait();
         }},
        {"terminated", "trap 'exit 0' TERM; sh -c 'trap \"\" TERM; echo $$; exec sleep 30' & wait",
         [](Child& child) -> asio::awaitable<void> {
             // The started program ignores SIGTERM; it goes when the child has ended.
             child.terminate();
             co_await child.wait();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerRuntime runtime;
        auto command = shell(c.script);
        // With a null input the read in the second script would end at once, and the shell with
        // it, before the test had asked for that.
        command.stdin_mode = Stdio::Pipe;
        command.stdout_mode = Stdio::Pipe;
        command.own_process_group = true;
        pid_t started = 0;
        {
            auto child = spawn_process(runtime.executor(), command);
            ASSERT_TRUE(child.ok());
            started = std::stoi(run_sync(runtime, [&]() -> asio::awaitable<std::string> {
                std::string text;
                co_await asio::async_read_until(*child->stdout_pipe, asio::dynamic_buffer(text),
                                                '\n', asio::use_awaitable);
                co_return text;
            }()));
            // The child leads a new group whose id is its own pid, and the program it started
            // inherits that group.
            EXPECT_EQ(::getpgid(started), child->id());
            run_sync(runtime, c.end(*child));
        }
        // The started program is no child of the test, so waitpid cannot report on it, and its end
        // may show a little later; hence the time allowed.
        EXPECT_TRUE(testing_support::holds_within(
            [&] { return testing_support::process_ended(started); }, 10s));
        if (!testing_support::process_ended(started))
            ::kill(started, SIGKILL);
    }
}

TEST(Process, ATimedWaitThatRunsOutLeavesTheChildToKill) {
    WorkerRuntime runtime;
    auto child = spawn_process(runtime.executor(), program("/bin/sleep", {"30"}));
    ASSERT_TRUE(child.ok());
    auto status = run_sync(runtime, [&]() -> asio::awaitable<std::optional<ExitStatus>> {
        // An empty result means the time ran out. The child must still be running then and the
        // handle still able to kill it.
        const auto early = co_await child->wait_for(100ms);
        if (early)
            co_return std::nullopt;  // ended by itself?
        child->kill();
        co_return co_await child->wait_for(5s);
    }());
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal(), SIGKILL);
    EXPECT_EQ(status->describe(), "signal: 9 (SIGKILL)");
    // The wait has reaped the child although the handle is still alive.
    EXPECT_TRUE(reaped(child->id()));
}

TEST(Process, AWaitSeesAChildThatEndedBeforeTheWaitBegan) {
    WorkerRuntime runtime;
    auto child = spawn_process(runtime.executor(), shell("exit 4"));
    ASSERT_TRUE(child.ok());
    // Gives the shell time to exit, so that the wait begins on a process that has already ended.
    std::this_thread::sleep_for(50ms);
    auto status = run_sync(runtime, child->wait_for(5s));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code(), 4);
}

// The pid -1 at the end asks waitpid about any child, so this test also relies on earlier ones in
// the same process having left none.
TEST(Process, CaptureKillsAChildThatRunsPastTheLimit) {
    WorkerRuntime runtime;
    auto result = run_sync(runtime, capture_output(program("/bin/sleep", {"30"}), 200ms));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, CaptureError::TimedOut);
    // The child's id is not handed out; a child written to tell it may not have run yet when
    // the limit passes on a loaded machine. None of ours may be left, running or unreaped.
    EXPECT_TRUE(reaped(-1));
}

TEST(Process, RuntimeShutdownKillsChildrenOfSuspendedTasks) {
    auto runtime = std::make_unique<WorkerRuntime>();
    std::promise<pid_t> started;
    // The promise is passed by reference and outlives the task, as the runtime is shut down before
    // this function returns.
    runtime->spawn([](std::promise<pid_t>& out, asio::any_io_executor ex) -> asio::awaitable<void> {
        auto child = spawn_process(ex, program("/bin/sleep", {"30"}));
        out.set_value(child->id());
        // The task is still suspended here when shutdown is called. The Child lives in its frame,
        // so killing and reaping have to be done before shutdown returns.
        co_await child->wait();
    }(started, runtime->executor()));
    const pid_t pid = started.get_future().get();
    EXPECT_FALSE(reaped(pid));
    EXPECT_TRUE(runtime->shutdown(1s));
    EXPECT_TRUE(reaped(pid));
}

}  // namespace
}  // namespace orilo
