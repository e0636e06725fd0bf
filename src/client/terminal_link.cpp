/*
 * Installs or updates the shipped client, links its command and reports what the terminal still
 * needs. terminal_link_task takes a turn from a process-wide queue, then run_terminal_link probes
 * the shipped client before touching any folder and compares its version with the installed one.
 * The outcome decides the rest: with 1.4 shipped, an installed 1.3 is replaced, linked and checked
 * against the login shell's PATH, an installed 1.5 is only linked, and one that gives no version
 * is left alone. A failed step ends the run with its message in the report.
 */
#include "client/terminal_link.h"

#include <asio/experimental/awaitable_operators.hpp>
#include <chrono>
#include <deque>
#include <mutex>

#include "client/paths.h"
#include "client/version_probe.h"
#include "runtime/oneshot.h"
#include "runtime/process.h"
#include "store/paths.h"
#include "store/text.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

using Kind = TerminalLinkOutcome::Kind;

constexpr std::string_view path_marker = "__ORILO_DOZODUV_PATH__=";
constexpr auto shell_limit = std::chrono::seconds(5);

TerminalLinkOutcome link_failed(std::string message) {
    return {Kind::LinkFailed, std::move(message)};
}

asio::awaitable<void> read_to_end(asio::posix::stream_descriptor& pipe, std::string& into) {
    char buffer[4096];
    while (true) {
        std::error_code error;
        auto got = co_await pipe.async_read_some(asio::buffer(buffer),
                                                 asio::redirect_error(asio::use_awaitable, error));
        // Bytes are kept before the error is looked at. End of file finishes the read normally,
        // but a cancelled read throws, so a timed-out run does not go on as if the output were
        // complete.
        into.append(buffer, got);
        if (error == asio::error::operation_aborted)
            throw asio::system_error(error);
        if (error)
            co_return;
    }
}

// Turns in the order asked for. The lock is never held across a suspension:
// a waiting run parks on a one-shot slot that the previous run completes.
class RunQueue {
  public:
    class Turn {
      public:
        explicit Turn(RunQueue& queue) : queue_(&queue) {}
        // The moved-from turn lets go of the queue, so a turn is passed on once. wait_for_turn
        // relies on this too: its temporary dies while the mutex is held, and pass_on would lock
        // it again.
        Turn(Turn&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (queue_)
                queue_->pass_on();
        }

      private:
        RunQueue* queue_;
    };

    asio::awaitable<Turn> wait_for_turn() {
        OneShotReceiver<Unit> receiver;
        {
            // Checking busy_ and joining the queue share one lock; otherwise the running turn
            // could end in between and leave this waiter without a wake-up.
            std::lock_guard lock(mutex_);
            if (!busy_) {
                busy_ = true;
                co_return Turn(*this);
            }
            auto [sender, waiting] = make_oneshot<Unit>();
            waiters_.push_back(std::move(sender));
            receiver = std::move(waiting);
        }
        // Destroyed while waiting (the runtime stops): the slot's receiver goes,
        // and pass_on skips it.
        co_await receiver.wait_ready();
        co_return Turn(*this);
    }

  private:
    // With A running and B and C waiting, the end of A wakes B alone; busy_ drops to false only
    // when no waiter takes the turn.
    void pass_on() {
        std::lock_guard lock(mutex_);
        while (!waiters_.empty()) {
            auto next = std::move(waiters_.front());
            waiters_.pop_front();
            if (next.send(Unit{}))
                return;  // busy stays true: the turn is handed over
        }
        busy_ = false;
    }

    std::mutex mutex_;
    bool busy_ = false;
    std::deque<OneShotSender<Unit>> waiters_;
};

RunQueue& link_runs() {
    static RunQueue queue;
    return queue;
}

}  // namespace

asio::awaitable<InstalledClient> installed_version(fs::path path) {
    std::error_code error;
    auto status = fs::symlink_status(path, error);
    if (error || status.type() == fs::file_type::not_found)
        co_return InstalledClient{};
    // Named first: GCC 12 mishandles temporaries inside a co_await expression.
    OriloBinary client{path, {}, BinarySource::Installed};
    auto version = co_await probe_orilo_version(std::move(client));
    co_return InstalledClient{true, std::move(version)};
}

asio::awaitable<std::string> login_shell_path() {
    using namespace asio::experimental::awaitable_operators;
    std::string path_text = process_environment().variable("PATH").value_or("");
    auto shell = process_environment().variable("SHELL");
    if (!shell || shell->empty())
        co_return path_text;

    Command command;
    command.program = *shell;
    // Start-up files may print text of their own. The leading newline puts the marker at the start
    // of a line even after output that lacks a line end, so "hi" cannot run into it.
    command.args = {"-l", "-i", "-c",
                    "printf '\\n" + std::string(path_marker) + "%s\\n' \"$PATH\""};
    command.stdin_mode = Stdio::Null;
    command.stdout_mode = Stdio::Pipe;
    command.stderr_mode = Stdio::Null;
    auto executor = co_await asio::this_coro::executor;
    auto started = spawn_process(executor, command);
    if (!started.ok())
        co_return path_text;
    Child child = std::move(started).value();

    std::string out;
    bool ended = false;
    auto run = [&]() -> asio::awaitable<void> {
        // Reading comes before waiting, since a child blocked on a full pipe would not exit.
        co_await read_to_end(*child.stdout_pipe, out);
        co_await child.wait();
        ended = true;
    };
    asio::steady_timer limit(executor, shell_limit);
    // One limit covers both the output and the exit, so a process that keeps the pipe open cannot
    // hold up the run. `ended` is set only when both are done.
    co_await (run() || limit.async_wait(asio::use_awaitable));
    if (!ended) {
        child.kill();
        co_return path_text;
    }
    auto decoded = text::to_text_lossy(out);
    for (auto line : text::split_lines(decoded)) {
        if (!line.starts_with(path_marker))
            continue;
        // The first marked line decides; an empty value there keeps the environment's PATH.
        auto rest = text::trim(line.substr(path_marker.size()));
        if (!rest.empty())
            path_text = std::string(rest);
        break;
    }
    co_return path_text;
}

asio::awaitable<TerminalLinkReport> run_terminal_link(fs::path shipped_folder,
                                                      TerminalLinkDirs dirs) {
    TerminalLinkReport report;
    report.folder = display_path(path_text(dirs.bin));

    OriloBinary shipped{shipped_folder / "orilo", {}, BinarySource::Shipped};
    auto version = co_await probe_orilo_version(std::move(shipped));
    if (!version) {
        report.outcome = link_failed("the bundled orilo code does not answer --version");
        co_return report;
    }
    report.version = *version;
    auto installed_client = dirs.install / "orilo";
    auto installed_state = co_await installed_version(installed_client);
    auto outcome = install_outcome(*version, installed_state);

    // An update skips the check for existing names, because the folder already holds a client and
    // may hold the files shipped with it.
    if (outcome.kind == Kind::NewlyInstalled || outcome.kind == Kind::Updated) {
        // A folder without a client may hold the user's own files: never replace those.
        auto installed = outcome.kind == Kind::NewlyInstalled
                             ? check_new_install_target(shipped_folder, dirs.install)
                             : StepResult(Unit{});
        if (installed)
            installed = install_bundle(shipped_folder, dirs.install);
        if (!installed) {
            report.outcome = link_failed("could not copy orilo code: " + installed.error());
            co_return report;
        }
    }
    // When both folders are the same, the link's path is the client itself, so there is nothing to
    // link.
    if (outcome.kind != Kind::UnknownKept && !same_path(dirs.bin, dirs.install)) {
        auto linked = link_command(installed_client, dirs.bin / "orilo");
        if (!linked) {
            report.outcome = link_failed("could not link orilo: " + linked.error());
            co_return report;
        }
        report.own_command_kept = *linked == CommandLink::UsersOwn;
    }
    if (outcome.kind == Kind::NewlyInstalled || outcome.kind == Kind::Updated ||
        outcome.kind == Kind::UpToDate) {
        auto path_text_value = co_await login_shell_path();
        report.path_line = path_line(dirs.bin, path_text_value);
        // path_line gives nothing both for a folder already on PATH and for one with ":" in its
        // name; this flag tells them apart.
        report.folder_cannot_be_on_path = dirs.bin.native().find(':') != std::string::npos;
    }
    report.outcome = outcome;
    co_return report;
}

asio::awaitable<void> terminal_link_task(fs::path shipped_folder, TerminalLinkDirs dirs,
                                         TerminalLinkSink post) {
    // Held until the coroutine ends, so the next run starts only after this report is posted.
    auto turn = co_await link_runs().wait_for_turn();
    auto report = co_await run_terminal_link(std::move(shipped_folder), std::move(dirs));
    post(std::move(report));
}

}  // namespace orilo::client
