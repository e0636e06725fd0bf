/*
 * Runs one agent child from start to end in a single coroutine. run() starts the process, set_up()
 * opens or resumes the protocol session, and main_loop() then turns commands into requests and
 * incoming messages into events. What arrives during the setup is kept and handled first by
 * main_loop(), in the order it came. There are two ways out of the loop: stop() when the user's
 * side ends, which sends no event of its own, and child_exited() when the child's output ends,
 * which reports ProcessExited. A filled prompt_ marks a running turn, and both the loop and
 * child_exited() may finish it.
 */
#include "acp/agent_session.h"

#include <asio/experimental/awaitable_operators.hpp>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "acp/agent_process.h"
#include "acp/agent_texts.h"
#include "acp/job_kill.h"
#include "acp/permission.h"
#include "acp/rpc_peer.h"
#include "acp/session_update.h"
#include "acp/stderr_log.h"
#include "acp/stderr_tail.h"
#include "i18n/languages.h"
#include "runtime/oneshot.h"
#include "runtime/process.h"
#include "store/text.h"

namespace orilo::acp {
namespace {

using namespace asio::experimental::awaitable_operators;

// Joins several lambdas into one visitor for std::visit. Since every alternative needs a matching
// lambda, a new message or command type fails to compile until each visit handles it.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// The deduction guide lets Overloaded{...} work out its types from the lambdas, which C++17 does
// not do for an aggregate by itself.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// resumed and resume_failed are never both true. With both false the session is new and no resume
// was tried.
struct Started {
    std::string session_id;
    bool resumed = false;
    bool resume_failed = false;
};
// Kept apart from RpcError so that run() can tell a wanted stop, which is silent, from a failure,
// which is reported.
struct StoppedDuringSetup {};
using SetupResult = std::variant<Started, RpcError, StoppedDuringSetup>;

bool is_stop(const AgentCommand& command) {
    return std::holds_alternative<AgentCommand::Shutdown>(command.value);
}

// Serves one session only: run() moves the pipes out of the child, so it may be called once. The
// object must live until run() has finished, since its coroutines work on its fields.
class Session {
  public:
    Session(asio::any_io_executor io, SessionStart start, ChannelReceiver<AgentCommand> commands,
            AgentEventSink sink, SessionTimings timings)
        : io_(std::move(io)),
          start_(std::move(start)),
          commands_(std::move(commands)),
          sink_(std::move(sink)),
          timings_(timings) {}

    asio::awaitable<void> run() {
        auto spawned = spawn_process(io_, agent_command(start_, i18n::current_language()));
        // A session stopped before it could start reports nothing either.
        if (!spawned.ok()) {
            if (!take_commands_for_later())
                emit({AgentEvent::StartFailed{
                    spawn_failure_message(start_.binary, spawned.error())}});
            co_return;
        }
        child_.emplace(std::move(spawned).value());
        // The pipes are optional and are dereferenced below, so a child that lacks one is given up
        // here, before any task uses them.
        if (!child_->stdin_pipe || !child_->stdout_pipe || !child_->stderr_pipe) {
            if (!take_commands_for_later())
                emit({AgentEvent::StartFailed{std::string(kNoStdioMessage)}});
            co_return;
        }
        // The stderr reader is started before the first request. Without it a child that writes a
        // lot there would block on a full pipe and never answer. The oneshot tells
        // report_setup_failure() when the reader is done.
        auto [stderr_done_sender, stderr_done] = make_oneshot<Unit>();
        asio::co_spawn(io_,
                       stderr_loop(std::move(*child_->stderr_pipe), start_.log_path, tail_,
                                   std::move(stderr_done_sender)),
                       asio::detached);
        peer_.emplace(
            RpcPeer::spawn(io_, std::move(*child_->stdout_pipe), std::move(*child_->stdin_pipe)));

        // set_up() gives exactly one of three results: a session leads to main_loop(), an error to
        // a report and a stop, and a stop request to a stop without an event.
        SetupResult setup = co_await set_up();
        if (auto* started = std::get_if<Started>(&setup); started && !stop_requested_) {
            session_id_ = started->session_id;
            // Sent before main_loop() replays what was kept, so that this is the first event even
            // when the agent sent updates during the setup.
            emit({AgentEvent::SessionStarted{started->session_id, started->resumed,
                                             started->resume_failed}});
            co_await main_loop();
        } else if (auto* error = std::get_if<RpcError>(&setup)) {
            co_await report_setup_failure(*error, stderr_done);
        } else {
            co_await stop();
        }
    }

  private:
    void emit(AgentEvent event) { sink_(std::move(event)); }

    // ---- setup ----

    // Until the setup is over only a stop is acted on; every other command is
    // kept, in order, for the main loop. Takes what is queued without waiting;
    // true once a stop has been seen.
    bool take_commands_for_later() {
        // Once a stop has been seen the queue is not read again, and each later call returns true
        // at once.
        while (!stop_requested_) {
            auto got = commands_.try_receive();
            if (!got.ok()) {
                // Ended means that no sender is left, which counts as a stop just like Shutdown.
                // An empty queue only ends this look.
                stop_requested_ = got.error() == TryReceiveError::Ended;
                break;
            }
            if (is_stop(got.value()))
                stop_requested_ = true;
            else
                kept_.push_back(std::move(got).value());
        }
        return stop_requested_;
    }

    // The agent's messages during the setup are kept for the main loop too.
    // True once its output has ended: no answer can come any more, also not
    // to a request sent after the end.
    bool take_incoming_for_later() {
        while (!output_ended_) {
            auto got = peer_->incoming().try_receive();
            if (!got.ok()) {
                output_ended_ = got.error() == TryReceiveError::Ended;
                break;
            }
            // Closed is not kept with the other messages. Its fault goes into fields through
            // end_of_output(), and main_loop() looks at output_ended_ after the replay.
            if (const auto* closed = std::get_if<IncomingMessage::Closed>(&got->value))
                end_of_output(*closed);
            else
                kept_incoming_.push_back(std::move(got).value());
        }
        return output_ended_;
    }

    // Tells an expired deadline from a stop: the first becomes an error to report, the second
    // stays silent.
    struct TimedOut {};
    struct Stopped {};
    using SetupReply = std::variant<ReplyResult, TimedOut, Stopped>;

    // Sends a setup request and waits for its answer, at most until `deadline`,
    // watching the commands for a stop and the agent's output for its end.
    asio::awaitable<SetupReply> setup_call(std::string_view method, json params,
                                           std::chrono::steady_clock::time_point deadline) {
        ReplyReceiver reply = peer_->request(method, std::move(params));
        // The order of the checks decides who wins when several things are ready: a stop, then the
        // answer, then the end of the output, then the deadline. An answer found in the same round
        // in which the deadline passes is therefore still used.
        for (;;) {
            if (take_commands_for_later())
                co_return Stopped{};
            auto got = reply.try_receive();
            if (got.ok())
                co_return std::move(got).value();
            // The other end of the oneshot is gone and no value will come, so this is turned into
            // the same closed error as an ended output.
            if (got.error() == OneShotError::Closed)
                co_return ReplyResult(fail(RpcError::closed()));
            if (take_incoming_for_later()) {
                // The transport answers before it reports the end.
                auto late = reply.try_receive();
                // The first try_receive() may have run just before the answer was put in, so a
                // second look is needed. Without it a good answer followed at once by the end of
                // the output would be lost.
                co_return late.ok() ? std::move(late).value()
                                    : ReplyResult(fail(RpcError::closed()));
            }
            if (std::chrono::steady_clock::now() >= deadline)
                co_return TimedOut{};
            // Which wait finished does not matter, since the next round tries every source again.
            // The deadline is part of the wait, so a silent agent cannot keep the coroutine asleep
            // past it.
            auto woken = co_await (reply.wait_ready_until(deadline) || commands_.wait_ready() ||
                                   peer_->incoming().wait_ready());
            (void)woken;
        }
    }

    // The clock never reaches time_point::max(), so this form does not return TimedOut. Its
    // callers may thus take any result other than a ReplyResult as a stop.
    asio::awaitable<SetupReply> setup_call(std::string_view method, json params) {
        co_return co_await setup_call(method, std::move(params),
                                      std::chrono::steady_clock::time_point::max());
    }

    asio::awaitable<SetupResult> set_up() {
        // Parameters are built before the co_await: GCC 12 rejects braced
        // JSON with string literals inside one.
        json params = {{"clientCapabilities", json::object()}, {"protocolVersion", 1}};
        // Only this first request has a time limit. Opening or resuming a session may take as long
        // as the agent needs, and a stop still ends the wait.
        SetupReply initialized =
            co_await setup_call("initialize", std::move(params),
                                std::chrono::steady_clock::now() + timings_.initialize_limit);
        if (std::holds_alternative<Stopped>(initialized))
            co_return StoppedDuringSetup{};
        // This error is made here and not by the agent. As a remote error it takes the same way to
        // the user as a refusal, and its text is shown if the child's stderr gives no better line.
        if (std::holds_alternative<TimedOut>(initialized))
            co_return RpcError::remote(-1, "no answer to initialize");
        if (auto& reply = std::get<ReplyResult>(initialized); !reply.ok())
            co_return reply.error();

        const std::string cwd = text::to_text_lossy(start_.workdir.string());
        // A refused resume is not the end of the setup. With a stored id "a", an error to
        // session/resume and "b" from session/new, the result is Started{"b", false, true}.
        bool resume_failed = false;
        if (start_.resume_session_id) {
            const std::string& stored = *start_.resume_session_id;
            params = {{"cwd", cwd}, {"mcpServers", json::array()}, {"sessionId", stored}};
            SetupReply resumed = co_await setup_call("session/resume", std::move(params));
            if (!std::holds_alternative<ReplyResult>(resumed))
                co_return StoppedDuringSetup{};
            auto& reply = std::get<ReplyResult>(resumed);
            // The content of the answer is not read: success alone means that the stored id stays
            // in use.
            if (reply.ok())
                co_return Started{stored, true, false};
            // After a closed connection session/new could not be answered either, so the setup
            // ends here. Only an error the agent itself sent leads on to a new session.
            if (reply.error().is_closed())
                co_return reply.error();
            resume_failed = true;
        }

        params = {{"cwd", cwd}, {"mcpServers", json::array()}};
        SetupReply created = co_await setup_call("session/new", std::move(params));
        if (!std::holds_alternative<ReplyResult>(created))
            co_return StoppedDuringSetup{};
        auto& reply = std::get<ReplyResult>(created);
        if (!reply.ok())
            co_return reply.error();
        const json& result = reply.value();
        // The result is checked step by step because it comes from another process. An empty id
        // counts as missing: with an empty session_id_, handle_notification() would drop every
        // update that names a session.
        if (result.is_object()) {
            auto id = result.find("sessionId");
            if (id != result.end() && id->is_string() && !id->get<std::string>().empty())
                co_return Started{id->get<std::string>(), false, resume_failed};
        }
        co_return RpcError::remote(-1, "session/new answered no sessionId");
    }

    asio::awaitable<void> report_setup_failure(const RpcError& error,
                                               OneShotReceiver<Unit>& stderr_done) {
        // Let the child finish writing, so the tail holds why it failed.
        co_await child_->wait_for(timings_.failed_setup_exit_wait);
        // The child's exit does not mean that its last lines have been read. This second wait lets
        // the reader catch up, and its limit covers a pipe that something else still holds open.
        co_await stderr_done.wait_ready_until(std::chrono::steady_clock::now() +
                                              timings_.failed_setup_stderr_wait);
        // A stopped session reports nothing: the conversation may have a newer one.
        if (!take_commands_for_later())
            emit({setup_failure(tail_->lines(), error)});
        // The report goes out before the stop, so the user does not wait through the grace times
        // to see it. The stop is needed in any case, because the child may still run after the
        // limited wait above.
        co_await stop();
    }

    asio::awaitable<void> stop() {
        co_await stop_process(*peer_, *child_, timings_.stop_grace, timings_.term_grace);
    }

    // ---- running ----

    asio::awaitable<void> main_loop() {
        // Messages go before commands: they were sent without knowledge of any command kept here,
        // so their events must not land inside a turn that a kept prompt is about to start.
        for (auto& message : kept_incoming_)
            handle_incoming(std::move(message));
        kept_incoming_.clear();
        while (!kept_.empty()) {
            // The command is taken off the queue before it is handled. A kept prompt only sends
            // its request here, and its answer is picked up by the loop below.
            AgentCommand command = std::move(kept_.front());
            kept_.pop_front();
            const bool going_on = co_await handle_command(std::move(command));
            if (!going_on)
                co_return;
        }
        // The output may have ended during the setup, after the session was opened. The kept
        // commands have still run, so a kept prompt has set prompt_, and child_exited() gives it
        // its TurnEnded.
        if (output_ended_) {
            co_await child_exited();
            co_return;
        }
        auto& incoming = peer_->incoming();
        for (;;) {
            // One of each ready source per round, so none of them starves the
            // others; the wait comes only after a round that found nothing.
            bool busy = false;
            auto message = incoming.try_receive();
            // The end shows in two forms: a Closed message, which carries the read fault, or an
            // ended channel, which carries none. Both must leave the loop, as an ended channel
            // would otherwise be ready for ever.
            if (message.ok() ? std::holds_alternative<IncomingMessage::Closed>(message->value)
                             : message.error() == TryReceiveError::Ended) {
                if (message.ok())
                    end_of_output(std::get<IncomingMessage::Closed>(message->value));
                co_await child_exited();
                co_return;
            }
            if (message.ok()) {
                busy = true;
                handle_incoming(std::move(message).value());
            }

            if (prompt_) {
                // Closed is treated as an answer too. If it were skipped, the turn would never end
                // and prompt_ would block every later prompt.
                auto reply = prompt_->try_receive();
                if (reply.ok() || reply.error() == OneShotError::Closed) {
                    busy = true;
                    ReplyResult answer = reply.ok() ? std::move(reply).value()
                                                    : ReplyResult(fail(RpcError::closed()));
                    const bool going_on = co_await end_turn(std::move(answer));
                    if (!going_on)
                        co_return;
                }
            }

            auto command = commands_.try_receive();
            // With every sender dropped no Shutdown can arrive, so the session stops as if one
            // had.
            if (!command.ok() && command.error() == TryReceiveError::Ended) {
                co_await stop();
                co_return;
            }
            if (command.ok()) {
                busy = true;
                const bool going_on = co_await handle_command(std::move(command).value());
                if (!going_on)
                    co_return;
            }

            if (busy)
                continue;
            // prompt_ may be waited on only while it holds a receiver, hence the two forms.
            // Without it in the first one, an answer that comes with no other message would not
            // wake the loop.
            if (prompt_) {
                auto woken = co_await (commands_.wait_ready() || incoming.wait_ready() ||
                                       prompt_->wait_ready());
                (void)woken;
            } else {
                auto woken = co_await (commands_.wait_ready() || incoming.wait_ready());
                (void)woken;
            }
        }
    }

    // False once the session has ended.
    asio::awaitable<bool> handle_command(AgentCommand command) {
        // A stop is handled before the visit because it has to be awaited, and the lambdas below
        // are plain functions that cannot do that. Shutdown keeps an empty lambda only because the
        // visitor must cover it.
        if (is_stop(command)) {
            co_await stop();
            co_return false;
        }
        std::visit(Overloaded{
                       [&](AgentCommand::Prompt& prompt) { send_prompt(std::move(prompt.text)); },
                       [&](AgentCommand::Cancel&) {
                           // Cancelling is only a notice to the agent. prompt_ stays set, and the
                           // turn ends when the agent answers the prompt, as a rule with the stop
                           // reason "cancelled".
                           peer_->notify("session/cancel", {{"sessionId", session_id_}});
                       },
                       [&](AgentCommand::AnswerPermission& answer) {
                           peer_->respond(answer.request_id,
                                          permission_result(answer.decision, answer.options));
                       },
                       [&](AgentCommand::KillJob& kill) { send_job_kill(std::move(kill.job_id)); },
                       [&](AgentCommand::Shutdown&) {},
                   },
                   command.value);
        co_return true;
    }

    void send_prompt(std::string text) {
        if (prompt_)
            return;  // one turn at a time; the controller never sends a second
        json prompt = json::array({json{{"text", std::move(text)}, {"type", "text"}}});
        prompt_ = peer_->request("session/prompt",
                                 {{"prompt", std::move(prompt)}, {"sessionId", session_id_}});
    }

    void send_job_kill(std::string job_id) {
        // The request copies job_id, and only the spawn below moves it away, so this order must
        // stay.
        ReplyReceiver reply =
            peer_->request("orilo/job-kill", {{"jobId", job_id}, {"sessionId", session_id_}});
        // The answer is awaited in a task of its own, so a slow kill does not hold up the main
        // loop or the running turn. The task reports through the sink.
        asio::co_spawn(io_, kill_job_task(std::move(reply), sink_, std::move(job_id)),
                       asio::detached);
    }

    // The Closed case is empty because callers sort that message out first: it never enters
    // kept_incoming_, and main_loop() and end_turn() test for it before they call this.
    void handle_incoming(IncomingMessage message) {
        std::visit(Overloaded{
                       [&](IncomingMessage::Notification& n) { handle_notification(n); },
                       [&](IncomingMessage::Request& r) { handle_agent_request(r); },
                       [&](IncomingMessage::Closed&) {},
                   },
                   message.value);
    }

    void handle_notification(const IncomingMessage::Notification& notification) {
        auto parsed = parse_notification(notification.method, notification.params);
        if (!parsed)
            return;
        // An update without a session id is let through, and only one that names a different
        // session is dropped.
        if (!parsed->session_id.empty() && parsed->session_id != session_id_)
            return;  // another session's
        emit({AgentEvent::Update{std::move(parsed->update)}});
    }

    void handle_agent_request(const IncomingMessage::Request& request) {
        // Permission requests are the only ones served. The others get the JSON-RPC code for an
        // unknown method, so that the agent is not left waiting for an answer.
        if (request.method != kPermissionMethod) {
            peer_->respond_error(request.id, -32601, "method not found: " + request.method);
            return;
        }
        // No answer is sent yet. It follows when an AnswerPermission command comes back with the
        // same request id.
        emit({read_permission_request(request.id, request.params)});
    }

    // Everything the agent sent before the answer is reported before the turn
    // ends. False when the drain met the end of the child's output, which
    // then ends the session.
    asio::awaitable<bool> end_turn(ReplyResult reply) {
        // Cleared first, so that child_exited() below finds no open turn and does not report this
        // one a second time.
        prompt_.reset();
        bool closed = false;
        auto& incoming = peer_->incoming();
        for (;;) {
            // Takes only what is already queued and never waits. An update that came in between
            // the loop's look at the messages and its look at the answer is thus reported inside
            // its turn.
            auto message = incoming.try_receive();
            if (!message.ok()) {
                closed = message.error() == TryReceiveError::Ended;
                break;
            }
            if (const auto* end = std::get_if<IncomingMessage::Closed>(&message->value)) {
                end_of_output(*end);
                closed = true;
                break;
            }
            handle_incoming(std::move(message).value());
        }
        // TurnEnded must go out before child_exited(), which sends ProcessExited as the last
        // event.
        emit_turn_ended(reply);
        if (closed)
            co_await child_exited();
        co_return !closed;
    }

    // The child's output has ended, or could not be read any more.
    asio::awaitable<void> child_exited() {
        if (prompt_) {
            // The transport completes every waiting request before it reports
            // the end, so the answer (as a rule Closed) is already there.
            auto reply = prompt_->try_receive();
            prompt_.reset();
            // The fault is put into the error made here, so the turn's own text can name the
            // reason and emit_turn_ended() notes that it has been told.
            const ReplyResult result =
                reply.ok() ? std::move(reply).value() : ReplyResult(fail(RpcError::closed(fault_)));
            emit_turn_ended(result);
        }
        // Without a fault the output ended by itself, so the child is likely to be exiting and
        // gets a limited time for it. ProcessExited is sent afterwards whether or not it was seen
        // to exit.
        if (fault_ == ReadFault::None)
            co_await child_->wait_for(timings_.exit_wait);
        else
            co_await stop();  // it still runs: stopped with the grace a dropped session gets
        // A fault that no turn has told of yet is told with the end.
        const std::string fault = fault_told_ ? std::string() : read_fault_message(fault_);
        emit({AgentEvent::ProcessExited{last_non_blank_line(tail_->lines()), fault}});
    }

    void end_of_output(const IncomingMessage::Closed& closed) {
        output_ended_ = true;
        fault_ = closed.fault;
    }

    // Every TurnEnded passes through here, which keeps fault_told_ right: a read fault shown with
    // the turn is left out of ProcessExited and so appears once.
    void emit_turn_ended(const ReplyResult& reply) {
        if (!reply.ok() && reply.error().fault() != ReadFault::None)
            fault_told_ = true;
        emit({AgentEvent::TurnEnded{turn_outcome(reply)}});
    }

    asio::any_io_executor io_;
    SessionStart start_;
    ChannelReceiver<AgentCommand> commands_;
    AgentEventSink sink_;
    SessionTimings timings_;

    // Shared with the detached stderr reader, which may still be running when the session is gone.
    std::shared_ptr<StderrTail> tail_ = std::make_shared<StderrTail>();
    std::optional<Child> child_;
    std::optional<RpcPeer> peer_;
    // Empty until the setup has succeeded, and unchanged from then on.
    std::string session_id_;
    // Holds a receiver exactly while a turn is open, and so also serves as the guard against a
    // second prompt.
    std::optional<ReplyReceiver> prompt_;
    std::deque<AgentCommand> kept_;
    std::vector<IncomingMessage> kept_incoming_;
    bool stop_requested_ = false;
    // Set by both the setup and the running session. Once true it stays true, and no further
    // answer is expected.
    bool output_ended_ = false;
    // Why the reading of the child's output stopped, and whether a turn's end told so.
    ReadFault fault_ = ReadFault::None;
    bool fault_told_ = false;
};

// The hold keeps the program's exit waiting until the client has been stopped.
asio::awaitable<void> run_session(asio::any_io_executor io, SessionStart start,
                                  ChannelReceiver<AgentCommand> commands, AgentEventSink sink,
                                  SessionTimings timings, WorkerRuntime::Hold hold) {
    (void)hold;
    try {
        // The session lives in this coroutine's frame, next to the hold, so both last until run()
        // has ended.
        Session session(std::move(io), std::move(start), std::move(commands), std::move(sink),
                        timings);
        co_await session.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orilo-desktop: an agent session failed: %s\n", e.what());
    }
}

}  // namespace

AgentCommandSender spawn_agent_session(WorkerRuntime& runtime, SessionStart start,
                                       AgentEventSink sink, SessionTimings timings) {
    auto [sender, receiver] = make_channel<AgentCommand>();
    asio::any_io_executor io = runtime.executor();
    // The strand keeps the session's coroutine and its parallel waits from running on two threads
    // at once, so the fields need no lock. The hold is taken here, before the sender is returned,
    // so a program that exits right after this call already waits for the session.
    asio::co_spawn(asio::make_strand(io),
                   run_session(io, std::move(start), std::move(receiver), std::move(sink), timings,
                               runtime.hold()),
                   asio::detached);
    return std::move(sender);
}

}  // namespace orilo::acp
