/*
 * Drives an agent session against a scripted fake child process and checks what comes out on both
 * sides. A JSON scenario tells the fake how to act, SessionRun spawns the session with it, and
 * commands go in through the run while events are collected from it. Event counts passed to
 * wait_for are totals since the start, so a later wait includes the earlier events. Tests close a
 * healthy session with finish, and use wait_ended where the session ends by itself or its handle
 * was dropped. JSON lines are compared as exact text, so key order and request ids matter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <map>

#include "acp/agent_texts.h"
#include "acp/line_reader.h"
#include "acp/stderr_tail.h"
#include "i18n/languages.h"
#include "session_harness.h"
#include "support/processes.h"

namespace orilo::acp::testing {
namespace {

// Compared in full with the outcome of a turn whose child died, so a change of the wording in the
// session must be repeated here.
const std::string kStoppedWhileAnswering =
    "orilo code stopped while answering. Send the message again to restart it.";

// Maps method names to the actions the fake runs when it receives them, with extra holding keys
// that sit beside "on", such as "start" or "stdin_closed". An "on" inside extra would be
// overwritten. The braces matter: {{"exit", 0}} is one action object, and one more pair around it
// makes the list of actions.
json acp(json on, json extra = json::object()) {
    json scenario = extra;
    scenario["on"] = std::move(on);
    return {{"acp", std::move(scenario)}};
}

// These actions run as the child starts, without waiting for a request, so a script ending in
// "exit" makes the setup fail before any answer.
json acp_start(json actions) {
    return {{"acp", {{"start", std::move(actions)}}}};
}

json chunk(const std::string& text) {
    return {{"sessionUpdate", "agent_message_chunk"},
            {"content", {{"type", "text"}, {"text", text}}}};
}

// Returns a placeholder for another kind of update, so a wrong event shows up as a readable text
// mismatch instead of a null dereference.
std::string chunk_text(const AgentEvent& event) {
    const auto& update = as<AgentEvent::Update>(event).update;
    const auto* message = std::get_if<SessionUpdate::MessageChunk>(&update.value);
    return message ? message->text : "<not a message chunk>";
}

// ---- setup ----

TEST(AgentSessionSetup, ResumesTheStoredSession) {
    // An empty scenario leaves the fake to its built-in answers, which accept the handshake and
    // the resume.
    SessionRun run(json::object());
    SessionStart start = run.start_request();
    start.resume_session_id = "stored-1";
    run.spawn(std::move(start));
    run.events().wait_for(1);

    // The list holds SessionStarted alone, which also shows that an orderly end adds no
    // ProcessExited.
    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted"}));
    const auto& started = as<AgentEvent::SessionStarted>(events[0]);
    EXPECT_EQ(started.session_id, "stored-1");
    EXPECT_TRUE(started.resumed);
    EXPECT_FALSE(started.resume_failed);

    const auto lines = run.fake().received_lines();
    ASSERT_GE(lines.size(), 2u);
    // The JSON library sorts object keys by name, so the expected text has "id" before "jsonrpc"
    // and "method" whatever order the session sets them in.
    EXPECT_EQ(
        lines[0],
        R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"clientCapabilities":{},"protocolVersion":1}})");
    // The folder is pasted in without JSON escaping, which holds as long as its path has no quote
    // or backslash.
    EXPECT_EQ(lines[1], R"({"id":2,"jsonrpc":"2.0","method":"session/resume","params":{"cwd":")" +
                            run.fake().folder().string() +
                            R"(","mcpServers":[],"sessionId":"stored-1"}})");
    // An accepted resume must not be followed by a new session, or the stored conversation would
    // be left behind.
    EXPECT_TRUE(run.received("session/new").empty());
}

// An error answer to session/resume is not fatal: the session falls back to session/new and takes
// the id from there. resume_failed lets the receiver tell this from a start where no resume was
// asked for.
TEST(AgentSessionSetup, RefusedResumeCreatesANewSession) {
    SessionRun run(acp({{"session/resume",
                         {{{"error", {{"code", -32002}, {"message", "Resource not found"}}}}}}}));
    SessionStart start = run.start_request();
    start.resume_session_id = "stored-1";
    run.spawn(std::move(start));
    run.events().wait_for(1);

    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted"}));
    const auto& started = as<AgentEvent::SessionStarted>(events[0]);
    EXPECT_EQ(started.session_id, "sess-1");
    EXPECT_FALSE(started.resumed);
    EXPECT_TRUE(started.resume_failed);
    const auto created = run.received("session/new");
    ASSERT_EQ(created.size(), 1u);
    // The whole params object is compared, so the refused session id must not leak into the new
    // request.
    EXPECT_EQ(created[0]["params"],
              (json{{"cwd", run.fake().folder().string()}, {"mcpServers", json::array()}}));
}

// Losing the connection is not a refusal, so there is no fallback to session/new. Exit code 0
// makes no difference, and as nothing was written to standard error, the message gives the
// connection state in brackets.
TEST(AgentSessionSetup, ConnectionClosedDuringResumeFailsTheStart) {
    SessionRun run(acp({{"session/resume", {{{"exit", 0}}}}}));
    SessionStart start = run.start_request();
    start.resume_session_id = "stored-1";
    run.spawn(std::move(start));

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    const auto& failed = as<AgentEvent::StartFailed>(events[0]);
    EXPECT_EQ(failed.message, "orilo code did not start (the runtime connection is closed).");
    EXPECT_FALSE(failed.not_signed_in);
    EXPECT_TRUE(run.received("session/new").empty());
}

TEST(AgentSessionSetup, InitializeWithoutAnswerTimesOut) {
    // An empty action list means the request is read and never answered.
    SessionRun run(acp({{"initialize", json::array()}}));
    SessionTimings timings;
    timings.initialize_limit = 200ms;
    // The child is still running and silent when the limit passes, so these two waits run out in
    // full. Short values keep the test quick.
    timings.failed_setup_exit_wait = 50ms;
    timings.failed_setup_stderr_wait = 50ms;
    run.spawn(timings);

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message,
              "orilo code did not start (no answer to initialize (-1)).");
    // A failed setup must not leave its child running, and the child has to be gone once the
    // events have ended.
    EXPECT_TRUE(process_gone(run.pid()));
}

// The words "orilo login" in the kept standard error win over the usual rule of quoting the last
// line, and replace the message with a fixed one. The match is case-sensitive, as the next test
// shows with capitals.
TEST(AgentSessionSetup, OriloLoginInTheTailMeansNotSignedIn) {
    SessionRun run(acp_start({{{"stderr", "Error: this computer is not signed in."}},
                              {{"stderr", "Run orilo login, then try again."}},
                              {{"exit", 1}}}));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    const auto& failed = as<AgentEvent::StartFailed>(events[0]);
    EXPECT_EQ(failed.message, "You are not signed in to Orilo.");
    EXPECT_TRUE(failed.not_signed_in);
}

// The search goes backwards from the end: the line of three spaces and the empty line are skipped,
// then the "fatal" line is trimmed and used. "loading config" is never reached.
TEST(AgentSessionSetup, OtherwiseTheLastNonBlankLineIsTheReason) {
    SessionRun run(acp_start({{{"stderr", "loading config"}},
                              {{"stderr", "  fatal: ORILO LOGIN is not a command  "}},
                              {{"stderr", ""}},
                              {{"stderr", "   "}},
                              {{"exit", 1}}}));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    const auto& failed = as<AgentEvent::StartFailed>(events[0]);
    EXPECT_EQ(failed.message, "orilo code did not start: fatal: ORILO LOGIN is not a command");
    EXPECT_FALSE(failed.not_signed_in);
}

// With no child there is no standard error to quote, so the message is built from the program path
// and the system's error text.
TEST(AgentSessionSetup, ProgramThatCannotStart) {
    SessionRun run(json::object());
    SessionStart missing_program = run.start_request();
    missing_program.binary.program = run.fake().folder() / "no-such-orilo";
    run.spawn(std::move(missing_program));

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message,
              "Could not start " + (run.fake().folder() / "no-such-orilo").string() +
                  ": No such file or directory");
}

// An end requested before the session task has run wins over the failure that task would have met,
// so even StartFailed is withheld.
TEST(AgentSessionSetup, StartStoppedBeforeItCouldFailReportsNothing) {
    SessionRun run(json::object());
    // Both worker threads wait, so the session task runs only after the
    // controller has already ended it.
    std::promise<void> release;
    // A shared future can be copied into every blocking task, so one set_value frees all the
    // threads together.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> waiting{0};
    for (int i = 0; i < WorkerRuntime::kThreads; ++i) {
        asio::post(run.runtime().executor(), [released, &waiting] {
            ++waiting;
            released.wait();
        });
    }
    // Without this wait a thread could still be free and run the session task before the shutdown
    // below.
    ASSERT_TRUE(eventually([&] { return waiting == WorkerRuntime::kThreads; }));
    SessionStart start = run.start_request();
    // A program that does not exist guarantees a StartFailed if the session tried to start, so the
    // empty list proves that the stop came first.
    start.binary.program = run.fake().folder() / "no-such-orilo";
    run.spawn(std::move(start));
    run.shutdown();
    run.drop_handle();
    // Must come after the shutdown and the dropped handle, since the session task can run from
    // here on.
    release.set_value();

    const auto events = run.events().wait_ended();
    EXPECT_TRUE(events.empty()) << kinds(events).size() << " events";
}

// A missing folder gives the same system error as a missing program, and the message names the
// program, not the folder.
TEST(AgentSessionSetup, MissingWorkingFolderFailsTheStart) {
    SessionRun run(json::object());
    SessionStart start = run.start_request();
    start.workdir = run.fake().folder() / "gone";
    run.spawn(std::move(start));

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message,
              "Could not start " + run.start_request().binary.display_name() +
                  ": No such file or directory");
}

// Checks the order of precedence in the child's environment: the values the session sets by itself
// give way to extra_env. In the third case the current language is "es" but the extra entry makes
// ORILO_LANG "pt", and the telemetry value goes from "1" to "0".
TEST(AgentSessionSetup, ChildEnvironmentAndCommandLine) {
    struct Case {
        std::string language;
        std::vector<std::pair<std::string, std::string>> extra;
        std::string expected_lang;
    };
    const std::vector<Case> cases = {
        {"es", {}, "es"},
        {"en", {}, "en"},
        {"es", {{"ORILO_LANG", "pt"}, {"ZEL_TELEMETRY_DISABLED", "0"}}, "pt"},
    };
    for (const Case& c : cases) {
        SessionRun run(json::object());
        SessionStart start = run.start_request();
        // Prefix arguments come before "acp": here a shell that runs the fake.
        start.binary.prefix_args = {"-c", "echo \"$0 $*\" >&2; exec \"$0\" \"$@\"",
                                    start.binary.program.string()};
        start.binary.program = "/bin/sh";
        start.extra_env.insert(start.extra_env.end(), c.extra.begin(), c.extra.end());
        // The language is a setting of the whole process, so it has to stay in place until the
        // child has been started.
        i18n::set_current_language(c.language);
        run.spawn(std::move(start));
        const auto events = run.events().wait_for(1);
        // SessionStarted proves the environment was already built. The reset stands before the
        // assertion so that a failure here does not leave another language for later tests.
        i18n::set_current_language("en");
        ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted"}));
        run.finish();

        const auto runs = run.fake().runs();
        ASSERT_EQ(runs.size(), 1u);
        const json& env = runs[0]["env"];
        EXPECT_EQ(env["ORILO_LANG"], c.expected_lang) << c.language;
        EXPECT_EQ(env["ORILO_CHAT_RUNTIME"], "1");
        EXPECT_EQ(env["ZEL_TELEMETRY_DISABLED"], c.extra.empty() ? "1" : "0");
        EXPECT_EQ(env["PYTHONUNBUFFERED"], "1");
        // Braces around one string make a JSON array of one element, so this expects exactly one
        // argument and no trace of the prefix arguments.
        EXPECT_EQ(runs[0]["argv"], (json{"acp"}));
        EXPECT_EQ(runs[0]["cwd"], run.fake().folder().string());
        // The log is polled because its last bytes may be written after the events have ended.
        EXPECT_TRUE(eventually([&] {
            return read_file(run.log_path()) ==
                   orilo::testing::FakeOriloScenario::program().string() + " acp\n";
        })) << read_file(run.log_path());
    }
}

// ---- stopping during the setup ----

TEST(AgentSessionSetup, HungSetupIsStoppedWithoutAnyEvent) {
    for (const bool by_shutdown : {true, false}) {
        SessionRun run(acp({{"session/new", {{{"sleep_ms", 600000}}}}}));
        SessionTimings timings;
        timings.stop_grace = 200ms;
        run.spawn(timings);
        // Waits until the fake holds the request, so the stop really falls inside the setup and
        // not before the child is up.
        ASSERT_TRUE(eventually([&] { return !run.received("session/new").empty(); }));
        const int pid = run.pid();

        // A prompt waiting for the setup is discarded with the session, without a TurnEnded for a
        // turn that never began.
        run.prompt("kept for later");
        if (by_shutdown)
            run.shutdown();
        run.drop_handle();
        const auto events = run.events().wait_ended();
        EXPECT_TRUE(events.empty()) << kinds(events).size() << " events";
        EXPECT_TRUE(process_gone(pid));
    }
}

// A prompt needs the session id, which is known only after session/new is answered, so both
// commands wait and are then sent in their original order. The cancel must follow the prompt, as
// it would otherwise have no turn to act on.
TEST(AgentSessionSetup, CommandsSentDuringASlowSetupAreHandledAfterIt) {
    SessionRun run(
        acp({{"session/new", {{{"sleep_ms", 300}}, {{"result", {{"sessionId", "slow-1"}}}}}}}));
    run.spawn();
    run.prompt("first");
    run.send({AgentCommand::Cancel{}});

    run.events().wait_for(2);
    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
    EXPECT_EQ(as<AgentEvent::SessionStarted>(events[0]).session_id, "slow-1");
    // The outcome comes from the answer to the prompt. Sending a cancel does not by itself make
    // the turn cancelled.
    EXPECT_EQ(as<AgentEvent::TurnEnded>(events[1]).outcome, TurnOutcome{TurnOutcome::Completed{}});

    const auto lines = run.fake().received_lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(json::parse(lines[1])["method"], "session/new");
    // Request ids count up through the session: initialize took 1 and session/new took 2.
    EXPECT_EQ(
        lines[2],
        R"({"id":3,"jsonrpc":"2.0","method":"session/prompt","params":{"prompt":[{"text":"first","type":"text"}],"sessionId":"slow-1"}})");
    // A cancel is a notification, so it has no id and gets no answer.
    EXPECT_EQ(lines[3],
              R"({"jsonrpc":"2.0","method":"session/cancel","params":{"sessionId":"slow-1"}})");
}

// ---- turns ----

TEST(AgentSessionTurn, SecondPromptWhileOneIsInFlightIsDropped) {
    // The answer is held back for 200 ms so that the second prompt finds the first turn still
    // open.
    SessionRun run(acp(
        {{"session/prompt", {{{"sleep_ms", 200}}, {{"result", {{"stopReason", "end_turn"}}}}}}}));
    run.spawn();
    run.events().wait_for(1);
    run.prompt("one");
    run.prompt("two");
    run.events().wait_for(2);

    const auto events = run.finish();
    // One TurnEnded for two prompts: the second is neither queued for later nor reported as
    // failed.
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
    const auto prompts = run.received("session/prompt");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0]["params"]["prompt"][0]["text"], "one");
}

// The fake answers only after it has read session/cancel, so the turn cannot end unless the cancel
// was sent while the prompt was pending.
TEST(AgentSessionTurn, CancelEndsTheTurnAsCancelled) {
    SessionRun run(
        acp({{"session/prompt",
              {{{"wait_for", "session/cancel"}}, {{"result", {{"stopReason", "cancelled"}}}}}}}));
    run.spawn();
    run.prompt("long work");
    run.send({AgentCommand::Cancel{}});
    run.events().wait_for(2);

    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
    EXPECT_EQ(as<AgentEvent::TurnEnded>(events[1]).outcome, TurnOutcome{TurnOutcome::Cancelled{}});
    EXPECT_EQ(run.received("session/cancel").size(), 1u);
}

// An authorization error from the agent is turned into an instruction to sign in again. It ends
// the turn only: the session stays up, so no ProcessExited follows.
TEST(AgentSessionTurn, ErrorAnswerFailsTheTurn) {
    SessionRun run(acp(
        {{"session/prompt", {{{"error", {{"code", -32000}, {"message", "401 Unauthorized"}}}}}}}));
    run.spawn();
    run.prompt("hello");
    run.events().wait_for(2);

    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
    EXPECT_EQ(
        as<AgentEvent::TurnEnded>(events[1]).outcome,
        TurnOutcome{TurnOutcome::Failed{"Orilo refused the key of this computer. Sign in again."}});
}

// The answer and the updates before it must keep the order in which the child wrote them. Many
// chunks over several turns give a TurnEnded that overtakes an update plenty of chances to show.
TEST(AgentSessionTurn, EverythingSentBeforeTheAnswerComesBeforeTurnEnded) {
    constexpr int kTurns = 3;
    constexpr int kChunks = 60;
    json actions = json::array();
    for (int i = 0; i < kChunks; ++i)
        actions.push_back({{"update", chunk("chunk " + std::to_string(i))}});
    actions.push_back({{"result", {{"stopReason", "end_turn"}}}});
    SessionRun run(acp({{"session/prompt", actions}}));
    run.spawn();

    std::size_t expected = 1;
    for (int turn = 0; turn < kTurns; ++turn) {
        run.prompt("turn " + std::to_string(turn));
        // A turn adds 60 chunks and one TurnEnded, so the totals are 62, 123 and 184. Waiting for
        // each total also keeps the next prompt from arriving during a turn and being dropped.
        expected += kChunks + 1;
        run.events().wait_for(expected);
    }
    const auto events = run.finish();
    ASSERT_EQ(events.size(), expected);
    for (int turn = 0; turn < kTurns; ++turn) {
        // Index 0 is SessionStarted, so the turns begin at 1, 62 and 123, with TurnEnded 60 places
        // after each beginning.
        const std::size_t first = 1 + static_cast<std::size_t>(turn) * (kChunks + 1);
        for (int i = 0; i < kChunks; ++i)
            EXPECT_EQ(chunk_text(events[first + i]), "chunk " + std::to_string(i));
        EXPECT_EQ(kind(events[first + kChunks]), "TurnEnded");
    }
}

// An update is dropped if it names another session, but accepted if it names none. The retry
// notice counts even though its params are an array, and an unknown notification is ignored
// without an event or an error.
TEST(AgentSessionTurn, NotificationsOfAnotherSessionAreDropped) {
    SessionRun run(
        acp({{"session/prompt",
              {{{"notify", "session/update"},
                {"params", {{"sessionId", "someone-else"}, {"update", chunk("theirs")}}}},
               {{"update", chunk("ours")}},
               {{"notify", "session/update"}, {"params", {{"update", chunk("unnamed")}}}},
               {{"notify", "orilo/retrying"}, {"params", json::array()}},
               {{"notify", "orilo/unknown"}, {"params", json::object()}},
               {{"result", {{"stopReason", "end_turn"}}}}}}}));
    run.spawn();
    run.prompt("hello");
    // Five notifications are sent and three pass, so the total is one start, three updates and one
    // end.
    run.events().wait_for(5);

    const auto events = run.finish();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "Update", "Update",
                                                       "Update", "TurnEnded"}));
    EXPECT_EQ(chunk_text(events[1]), "ours");
    EXPECT_EQ(chunk_text(events[2]), "unnamed");
    EXPECT_TRUE(std::holds_alternative<SessionUpdate::Retrying>(
        as<AgentEvent::Update>(events[3]).update.value));
}

// Each request reaches the receiver as an event, and its answer goes back under the id it came
// with, whether number or string. The options travel through the event unchanged, even when
// malformed, and the option id is chosen from them when the decision comes back.
TEST(AgentSessionTurn, PermissionRoundTrip) {
    const json offered = json::parse(R"([
        {"kind": "allow_always", "name": "Always", "optionId": "always"},
        {"kind": "allow_once", "name": "Allow", "optionId": "once"},
        {"kind": "reject_once", "name": "Deny", "optionId": "deny"}
    ])");
    // "await" holds the script until this request is answered, so the requests arrive one at a
    // time. The call id is made with dump, which keeps the quotes of a string id: the fourth
    // becomes call-"four".
    auto ask = [](json id, json options) {
        return json{{"request", "session/request_permission"},
                    {"id", id},
                    {"await", true},
                    {"params",
                     {{"sessionId", "sess-1"},
                      {"toolCall",
                       {{"toolCallId", "call-" + id.dump()},
                        {"title", "Run a command"},
                        {"rawInput", {{"command", "ls"}}}}},
                      {"options", options}}}};
    };
    SessionRun run(
        acp({{"session/prompt",
              {ask(1, offered),
               ask(2, offered),
               ask(3, offered),
               ask("four", json::parse(R"({"kind": "allow_once", "optionId": "x"})")),
               ask(5, json::parse(R"([{"kind": "reject_once"}, {"kind": "allow_once"}])")),
               {{"request", "session/request_permissionX"}, {"id", 6}, {"await", true}},
               {{"result", {{"stopReason", "end_turn"}}}}}}}));
    run.spawn();
    run.prompt("do it");

    // One decision for each permission request in the script, in order. The sixth request has an
    // unknown method, raises no event and needs no decision.
    const std::vector<PermissionDecision> decisions = {
        PermissionDecision::Allow, PermissionDecision::Reject, PermissionDecision::Cancelled,
        PermissionDecision::Allow, PermissionDecision::Reject};
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        // Request i is event i + 1, after SessionStarted, so the total is 2 for the first request
        // and 6 for the fifth.
        const auto events = run.events().wait_for(2 + i);
        ASSERT_EQ(events.size(), 2 + i);
        const auto& asked = as<AgentEvent::PermissionRequested>(events.back());
        EXPECT_EQ(asked.tool_call_id, "call-" + asked.request_id.dump());
        EXPECT_EQ(asked.title, "Run a command");
        EXPECT_EQ(asked.raw_input, (json{{"command", "ls"}}));
        run.send({AgentCommand::AnswerPermission{decisions[i], asked.request_id, asked.options}});
    }
    // One start, five permission requests and one end make seven events.
    run.events().wait_for(1 + decisions.size() + 1);
    const auto events = run.finish();
    EXPECT_EQ(kind(events.back()), "TurnEnded");
    EXPECT_EQ(as<AgentEvent::PermissionRequested>(events[1]).options, offered);

    std::vector<std::string> answers;
    for (const auto& line : run.fake().received_lines()) {
        // Requests and notifications carry a method and answers do not, so this leaves just what
        // the session answered.
        if (json::parse(line).contains("method") == false)
            answers.push_back(line);
    }
    // Allow picks the allow_once entry, not the allow_always one listed before it. The fourth
    // request offers an object instead of a list, and the reject_once entry of the fifth has no
    // id, so both fall back to the fixed ids "allow-once" and "reject-once". A cancelled decision
    // carries no option id.
    EXPECT_EQ(
        answers,
        (std::vector<std::string>{
            R"({"id":1,"jsonrpc":"2.0","result":{"outcome":{"optionId":"once","outcome":"selected"}}})",
            R"({"id":2,"jsonrpc":"2.0","result":{"outcome":{"optionId":"deny","outcome":"selected"}}})",
            R"({"id":3,"jsonrpc":"2.0","result":{"outcome":{"outcome":"cancelled"}}})",
            R"({"id":"four","jsonrpc":"2.0","result":{"outcome":{"optionId":"allow-once","outcome":"selected"}}})",
            R"({"id":5,"jsonrpc":"2.0","result":{"outcome":{"optionId":"reject-once","outcome":"selected"}}})",
            R"({"error":{"code":-32601,"message":"method not found: session/request_permissionX"},"id":6,"jsonrpc":"2.0"})",
        }));
}

// The three inner lists are used for the three calls in turn. An "unknown" result and an error
// answer each give a JobKillFailed, while a plain result counts as success and raises nothing.
TEST(AgentSessionTurn, JobKillFailuresAreReported) {
    SessionRun run(acp({{"orilo/job-kill",
                         {{{{"result", {{"result", "unknown"}}}}},
                          {{{"error", {{"code", -32000}, {"message", "kill failed"}}}}},
                          {{{"result", json::object()}}}}}}));
    run.spawn();
    run.events().wait_for(1);
    for (const char* job : {"job-a", "job-b", "job-c"})
        run.send({AgentCommand::KillJob{job}});
    // The third kill produces no event to wait for, so the test watches what the fake has received
    // instead.
    ASSERT_TRUE(eventually([&] { return run.received("orilo/job-kill").size() == 3; }));

    const auto events = run.finish();
    ASSERT_EQ(kinds(events),
              (std::vector<std::string>{"SessionStarted", "JobKillFailed", "JobKillFailed"}));
    // Keyed by job, so the check does not depend on the order in which the failures arrive.
    std::map<std::string, std::string> failures;
    for (std::size_t i = 1; i < events.size(); ++i) {
        const auto& failed = as<AgentEvent::JobKillFailed>(events[i]);
        failures[failed.job_id] = failed.error;
    }
    EXPECT_EQ(failures, (std::map<std::string, std::string>{{"job-a", "unknown job"},
                                                            {"job-b", "kill failed"}}));
    EXPECT_EQ(run.received("orilo/job-kill")[0]["params"],
              (json{{"jobId", "job-a"}, {"sessionId", "sess-1"}}));
}

// ---- the end of the child ----

TEST(AgentSessionExit, ChildKilledDuringATurn) {
    SessionRun run(
        acp({{"session/prompt", {{{"update", chunk("partial")}}, {{"sleep_ms", 600000}}}}}));
    run.spawn();
    run.prompt("work");
    // The update proves that the turn is under way when the child is killed.
    run.events().wait_for(2);
    ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events),
              (std::vector<std::string>{"SessionStarted", "Update", "TurnEnded", "ProcessExited"}));
    EXPECT_EQ(as<AgentEvent::TurnEnded>(events[2]).outcome,
              TurnOutcome{TurnOutcome::Failed{kStoppedWhileAnswering}});
}

// Dropping the handle closes the child's input first and uses force only after the grace. The log
// line proves that the child saw its input close, and the event list shows that an end asked for
// by the owner is not reported as ProcessExited.
TEST(AgentSessionExit, ChildThatIgnoresItsClosedInputIsKilled) {
    SessionRun run(acp(json::object(),
                       {{"stdin_closed", {{{"stderr", "input closed"}}, {{"sleep_ms", 600000}}}}}));
    SessionTimings timings;
    timings.stop_grace = 200ms;
    run.spawn(timings);
    run.events().wait_for(1);
    const int pid = run.pid();
    run.drop_handle();

    const auto events = run.events().wait_ended();
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted"}));
    EXPECT_TRUE(process_gone(pid));
    EXPECT_TRUE(eventually([&] { return read_file(run.log_path()) == "input closed\n"; }));
}

// A client that does not end with its input is asked to with SIGTERM, and killed with
// everything it started after that grace too.
TEST(AgentSessionExit, AClientThatStaysOnGetsSigtermThenItsGroupIsKilled) {
    const struct {
        const char* name;
        json on_sigterm;
        bool saves;
    } cases[] = {
        {"saves when asked", json::array({{{"sleep_ms", 300}}, {{"write_file", "saved"}}}), true},
        {"ignores SIGTERM too", json::array({{{"sleep_ms", 600000}}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionRun run(acp(
            {{"session/prompt", {{{"spawn", {"sleep", "3600"}}}, {{"result", json::object()}}}}},
            {{"stdin_closed", "ignore"}, {"sigterm", c.on_sigterm}}));
        SessionTimings timings;
        timings.stop_grace = 200ms;
        timings.term_grace = 1000ms;
        run.spawn(timings);
        run.prompt("start a helper");
        run.events().wait_for(2);
        const int pid = run.pid();
        int helper = 0;
        // The helper has to be found while its parent is alive, because an orphan gets another
        // parent and would no longer be listed under this pid.
        ASSERT_TRUE(eventually([&] {
            const std::vector<int> started = testing_support::children_of(pid);
            helper = started.empty() ? 0 : started.front();
            return helper > 0;
        }));

        run.drop_handle();
        EXPECT_EQ(kinds(run.events().wait_ended()),
                  (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
        EXPECT_EQ(std::filesystem::exists(run.fake().folder() / "saved"), c.saves);
        // Holds in the first case too, where the client ends by itself: what it started must still
        // be killed.
        EXPECT_TRUE(eventually([&] { return testing_support::process_ended(helper); }));
        // The child's pid serves as the group id, so the child has to be started as the leader of
        // its own group.
        EXPECT_TRUE(testing_support::group_members(pid).empty());
        // Keeps a failed expectation from leaving a process asleep for an hour.
        if (!testing_support::process_ended(helper))
            ::kill(helper, SIGKILL);
    }
}

// What the client sends that cannot be read ends the session and says why, once: with the turn
// when one is running, else with the end; during the setup, with the failed start. The client
// is stopped as a dropped session is, so it can still save.
TEST(AgentSessionExit, OutputThatCannotBeReadEndsTheSession) {
    const std::string too_long = read_fault_message(ReadFault::LineTooLong);
    const std::string not_utf8 = read_fault_message(ReadFault::NotUtf8);
    // A real line one byte past the cap, with no line feed.
    const json huge = {{"stdout_raw", "x"}, {"times", kMaxLineBytes + 1}};
    // The byte ff cannot occur in UTF-8, and the line feed after it completes the line, so the
    // encoding is the only fault.
    const json bad = {{"stdout_hex", "ff 0a"}};
    // Which event carries the reason. The other events of the same run must not repeat it.
    enum Told { WithTheTurn, WithTheEnd, WithTheStart };
    const struct {
        const char* name;
        json on;
        Told told;
        std::string text;
    } cases[] = {
        {"a long line in a turn", {{"session/prompt", {huge}}}, WithTheTurn, too_long},
        {"a long line between turns",
         {{"session/prompt", {{{"result", json::object()}}, huge}}},
         WithTheEnd,
         too_long},
        {"not UTF-8 in a turn", {{"session/prompt", {bad}}}, WithTheTurn, not_utf8},
        {"a long line during the setup", {{"initialize", {huge}}}, WithTheStart, too_long},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake writes the file when its input closes, so the file proves that the child was
        // given time to finish and was not killed at once.
        SessionRun run(acp(c.on, {{"stdin_closed", {{{"write_file", "saved"}}}}}));
        SessionTimings timings;
        timings.stop_grace = 2000ms;
        run.spawn(timings);
        // In the setup case this prompt is still waiting when the start fails, and it gets no
        // event of its own.
        run.prompt("go");
        const auto events = run.events().wait_ended();
        if (c.told == WithTheStart) {
            ASSERT_EQ(kinds(events), std::vector<std::string>{"StartFailed"});
            EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message, c.text);
        } else {
            ASSERT_EQ(kinds(events),
                      (std::vector<std::string>{"SessionStarted", "TurnEnded", "ProcessExited"}));
            EXPECT_EQ(as<AgentEvent::TurnEnded>(events[1]).outcome,
                      c.told == WithTheTurn ? TurnOutcome{TurnOutcome::Failed{c.text}}
                                            : TurnOutcome{TurnOutcome::Completed{}});
            // The fault is empty when the turn already told the reason, so the user does not read
            // it twice.
            EXPECT_EQ(as<AgentEvent::ProcessExited>(events[2]).fault,
                      c.told == WithTheEnd ? c.text : "");
        }
        EXPECT_TRUE(std::filesystem::exists(run.fake().folder() / "saved"));
        EXPECT_TRUE(process_gone(run.pid()));
    }
}

// ---- standard error ----

TEST(AgentSessionStderr, TailKeepsSixtyLinesAndTheLogAll) {
    json start = json::array();
    std::string expected_log = "run orilo login first\n";
    start.push_back({{"stderr", "run orilo login first"}});
    for (int i = 2; i <= 61; ++i) {
        start.push_back({{"stderr", "line " + std::to_string(i)}});
        expected_log += "line " + std::to_string(i) + "\n";
    }
    start.push_back({{"exit", 1}});
    SessionRun run(acp_start(start));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    // The first line, with "orilo login", has left the tail.
    const auto& failed = as<AgentEvent::StartFailed>(events[0]);
    EXPECT_EQ(failed.message, "orilo code did not start: line 61");
    EXPECT_FALSE(failed.not_signed_in);
    EXPECT_TRUE(eventually([&] { return read_file(run.log_path()) == expected_log; }))
        << read_file(run.log_path());
}

// Standard error is free text, so bad bytes there do not end the session as they do on standard
// output. The message gets U+FFFD for the cut-off sequence c3, while the log keeps the raw bytes.
TEST(AgentSessionStderr, InvalidUtf8DoesNotStopTheReading) {
    SessionRun run(acp_start({{{"stderr", "before"}},
                              {{"stderr_hex", "ff fe 20 62 61 64 0a"}},
                              {{"stderr", "after"}},
                              {{"stderr_hex", "6c 61 73 74 20 c3 0a"}},
                              {{"exit", 3}}}));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message,
              "orilo code did not start: last \uFFFD");
    EXPECT_TRUE(eventually([&] {
        return read_file(run.log_path()) == "before\n\xff\xfe bad\nafter\nlast \xc3\n";
    })) << read_file(run.log_path());
}

// A client failing at start in colour: the message drops the escapes and the NUL (a screen
// reader would stop there), keeps the direction override for the screen to mark; the log
// keeps every byte.
TEST(AgentSessionStderr, TerminalEscapesReachTheLogButNotTheMessage) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal. Built from a plain char pointer, the string
    // would end at the NUL.
    const std::string line = "\x1B[31mfatal\x1B[0m: \0gnp\u202E.exe\x1B]0;t\x07"s;
    std::string hex;
    for (const char c : line + "\n") {
        char byte[4];
        // The cast matters for the bytes of U+202E: where char is signed they are negative and
        // would print as eight digits. Two digits, a space and the ending NUL fill the four bytes.
        std::snprintf(byte, sizeof byte, "%02x ", static_cast<unsigned char>(c));
        hex += byte;
    }
    SessionRun run(acp_start({{{"stderr_hex", hex}}, {{"exit", 1}}}));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message,
              "orilo code did not start: fatal: gnp\u202E.exe");
    EXPECT_TRUE(eventually([&] { return read_file(run.log_path()) == line + "\n"; }))
        << read_file(run.log_path());
}

// Reading goes on past the invalid byte 80 and through the turn, so later standard error still
// reaches the log.
TEST(AgentSessionStderr, ChildGoesOnAfterInvalidUtf8) {
    SessionRun run(
        acp({{"session/prompt",
              {{{"stderr", "during the turn"}}, {{"result", {{"stopReason", "end_turn"}}}}}}},
            {{"start", {{{"stderr", "one"}}, {{"stderr_hex", "80 0a"}}, {{"stderr", "two"}}}}}));
    // A second session appends to the same log.
    std::filesystem::create_directories(run.log_path().parent_path());
    // The stream is a temporary, so the text is flushed and the file closed before the session
    // opens it.
    std::ofstream(run.log_path()) << "earlier session\n";
    run.spawn();
    run.prompt("hello");
    run.events().wait_for(2);

    const auto events = run.finish();
    EXPECT_EQ(kinds(events), (std::vector<std::string>{"SessionStarted", "TurnEnded"}));
    EXPECT_TRUE(eventually([&] {
        return read_file(run.log_path()) == "earlier session\none\n\x80\ntwo\nduring the turn\n";
    })) << read_file(run.log_path());
}

TEST(AgentSessionStderr, AHugeLineReachesTheLogWholeAndTheTailCut) {
    // Megabytes without a line feed must not be held in memory, nor kept in
    // the tail and shown to the user.
    const std::string huge(1024 * 1024, 'x');
    SessionRun run(acp_start({{{"stderr", "before"}},
                              {{"stderr_hex", "61 62 0d"}},
                              {{"stderr", huge}},
                              {{"stderr", "after"}},
                              {{"stderr_hex", "6c 61 73 74 20 0d 0a"}},
                              {{"stderr", huge + "\r"}},
                              {{"exit", 1}}}));
    run.spawn();

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    const std::string& message = as<AgentEvent::StartFailed>(events[0]).message;
    // The last line is the reason, cut to the tail's own limit for a line, while the log below has
    // it whole.
    EXPECT_EQ(message, "orilo code did not start: " + huge.substr(0, StderrTail::kMaxLineBytes));
    std::string expected_log = "before\nab\r" + huge + "\nafter\nlast \n" + huge + "\n";
    EXPECT_TRUE(eventually([&] { return read_file(run.log_path()) == expected_log; }))
        << read_file(run.log_path()).size() << " bytes in the log";
}

// The log is optional: failing to open it raises no event, and standard error is still read, since
// the failure message needs it.
TEST(AgentSessionStderr, LogThatCannotBeOpenedIsLeftOut) {
    SessionRun run(acp(json::object(), {{"start", {{{"stderr", "failing"}}, {{"exit", 1}}}}}));
    SessionStart start = run.start_request();
    start.log_path = run.fake().folder();  // a folder, not a file
    run.spawn(std::move(start));

    const auto events = run.events().wait_ended();
    ASSERT_EQ(kinds(events), (std::vector<std::string>{"StartFailed"}));
    EXPECT_EQ(as<AgentEvent::StartFailed>(events[0]).message, "orilo code did not start: failing");
}

}  // namespace
}  // namespace orilo::acp::testing
