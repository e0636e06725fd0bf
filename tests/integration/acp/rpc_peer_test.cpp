/*
 * Runs RpcPeer against real child processes: a fake agent that follows a JSON scenario, or a shell
 * script where the exact bytes matter. The connect helpers start the child and hand its two pipes
 * to the peer. Calls and the queue of incoming messages are then awaited through run_sync, which
 * blocks the test until the coroutine is done. What the peer wrote is read back from the
 * scenario's record, and only after the child has exited, so that the record is complete.
 */
#include "acp/rpc_peer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <thread>

#include "fake_orilo_scenario.h"
#include "runtime/process.h"
#include "support/run_sync.h"

namespace orilo::acp {
namespace {

using namespace std::chrono_literals;
using orilo::testing::FakeOriloScenario;
using orilo::testing::run_sync;

// Members are destroyed in reverse order, so the peer lets go of the pipes before the Child goes.
struct Connection {
    Child child;
    RpcPeer peer;
};

// Takes the command by value because it overrides the pipe modes. A failed spawn throws, since
// GoogleTest's ASSERT macros cannot be used in a function that returns a value.
Connection connect(WorkerRuntime& runtime, Command command, std::size_t max_line = kMaxLineBytes) {
    command.stdin_mode = command.stdout_mode = Stdio::Pipe;
    auto child = spawn_process(runtime.executor(), command);
    if (!child.ok())
        throw std::runtime_error("spawn failed: " + child.error().message());
    auto out = std::move(*child->stdout_pipe);
    auto in = std::move(*child->stdin_pipe);
    // Moving from an optional leaves it engaged with a moved-from pipe. The resets make the peer
    // the only holder of both ends, so the Child does not appear to have pipes still.
    child->stdout_pipe.reset();
    child->stdin_pipe.reset();
    auto peer = RpcPeer::spawn(runtime.executor(), std::move(out), std::move(in), max_line);
    return {std::move(child).value(), std::move(peer)};
}

Connection connect_fake(WorkerRuntime& runtime, const FakeOriloScenario& scenario) {
    Command c;
    c.program = FakeOriloScenario::program();
    c.args = {"acp"};
    c.env = {scenario.environment()};
    return connect(runtime, c);
}

// The script is one argument to sh -c, so its quotes and backslashes are read by the shell and
// then by printf, after C++ has read them.
Connection connect_shell(WorkerRuntime& runtime, std::string script,
                         std::size_t max_line = kMaxLineBytes) {
    Command c;
    c.program = "/bin/sh";
    c.args = {"-c", std::move(script)};
    return connect(runtime, c, max_line);
}

// Every incoming message up to and including Closed, as "n:<method>",
// "r:<method>:<id>" and "closed".
std::vector<std::string> drain(WorkerRuntime& runtime, RpcPeer& peer) {
    // The closure is a temporary that the coroutine refers to while it runs. It lives until the
    // end of this full expression, which is enough because run_sync returns only with the result;
    // the awaitable must not be stored for later.
    return run_sync(runtime, [&]() -> asio::awaitable<std::vector<std::string>> {
        std::vector<std::string> seen;
        for (;;) {
            auto m = co_await peer.incoming().receive();
            // A queue that ends without a Closed message leaves "closed" out of the result, so the
            // comparison in the test fails.
            if (!m)
                break;
            if (auto* n = std::get_if<IncomingMessage::Notification>(&m->value)) {
                seen.push_back("n:" + n->method);
            } else if (auto* r = std::get_if<IncomingMessage::Request>(&m->value)) {
                // dump keeps the JSON type of the id visible: a text id appears with its quotes,
                // \"perm-1\", and a number without them, 7.
                seen.push_back("r:" + r->method + ":" + r->id.dump());
            } else {
                seen.push_back("closed");
                break;
            }
        }
        co_return seen;
    }());
}

TEST(RpcPeer, WritesExactLinesWithIdsFromOne) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario;
    auto c = connect_fake(runtime, scenario);
    json init = json::object();
    init["protocolVersion"] = 1;
    init["clientCapabilities"] = json::object();
    auto first = run_sync(runtime, c.peer.call("initialize", init));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value()["protocolVersion"], 1);

    json prompt = json::object();
    prompt["sessionId"] = "sess-1";
    // The text mixes a non-ASCII letter, quotes, a line feed and a slash. The line feed must be
    // written as an escape, or it would split the message into two lines; the letter and the slash
    // go out unchanged.
    prompt["prompt"] = json::array({json{{"type", "text"}, {"text", "héllo \"you\"\n/"}}});
    ASSERT_TRUE(run_sync(runtime, c.peer.call("session/prompt", prompt)).ok());
    c.peer.notify("session/cancel", json{{"sessionId", "sess-1"}});
    c.peer.respond(json("perm-1"), json{{"outcome", {{"outcome", "cancelled"}}}});
    c.peer.respond_error(json(9), -32601, "method not found: x");
    // Closing the input must not drop what is queued: the notification and both responses before
    // it are still expected in the record. Only then does the child see the end of its input and
    // exit.
    c.peer.close_stdin();
    auto status = run_sync(runtime, c.child.wait_for(10s));
    ASSERT_TRUE(status && status->success());

    const std::vector<std::string> expected = {
        R"({"id":1,"jsonrpc":"2.0","method":"initialize","params":{"clientCapabilities":{},"protocolVersion":1}})",
        R"({"id":2,"jsonrpc":"2.0","method":"session/prompt","params":{"prompt":[{"text":"héllo \"you\"\n/","type":"text"}],"sessionId":"sess-1"}})",
        R"({"jsonrpc":"2.0","method":"session/cancel","params":{"sessionId":"sess-1"}})",
        R"({"id":"perm-1","jsonrpc":"2.0","result":{"outcome":{"outcome":"cancelled"}}})",
        R"({"error":{"code":-32601,"message":"method not found: x"},"id":9,"jsonrpc":"2.0"})",
    };
    EXPECT_EQ(scenario.received_lines(), expected);
}

TEST(RpcPeer, ClassifiesAnswers) {
    WorkerRuntime runtime;
    // The first probe sends an answer with the text id "1" before the real one. Ids start at 1 and
    // this is the first call, so the stray answer differs from the request only in the type of its
    // id and must not complete it.
    FakeOriloScenario scenario(json::parse(R"({"acp":{"on":{
        "probe/text-id": [{"send":{"id":"1","jsonrpc":"2.0","result":"wrong"}}, {"result":"right"}],
        "probe/error-null": [{"answer":{"result":1,"error":null}}],
        "probe/fraction-code": [{"error":{"code":5.5,"message":"m"}}],
        "probe/text-code": [{"error":{"code":"5","message":"m"}}],
        "probe/no-message": [{"error":{"code":-32000}}],
        "probe/remote": [{"error":{"code":-32000,"message":"timeout"}}],
        "probe/no-result": [{"answer":{}}]
    }}})"));
    auto c = connect_fake(runtime, scenario);
    struct Case {
        const char* method;
        ReplyResult expected;
    };
    // An error key decides the outcome even when it is null and a result stands beside it. A code
    // that is no integer, 5.5 or "5", becomes -32603 while its message is kept; a missing message
    // becomes empty and keeps its code. An answer with neither key is a success holding null.
    const Case cases[] = {
        {"probe/text-id", json("right")},
        {"probe/error-null", fail(RpcError::remote(-32603, ""))},
        {"probe/fraction-code", fail(RpcError::remote(-32603, "m"))},
        {"probe/text-code", fail(RpcError::remote(-32603, "m"))},
        {"probe/no-message", fail(RpcError::remote(-32000, ""))},
        {"probe/remote", fail(RpcError::remote(-32000, "timeout"))},
        {"probe/no-result", json(nullptr)},
        {"probe/unknown", fail(RpcError::remote(-32601, "method not found: probe/unknown"))},
    };
    for (const auto& k : cases) {
        auto got = run_sync(runtime, c.peer.call(k.method, json::object()));
        // This must stop the test on a mismatch, because the next step reads the value or the
        // error of both sides on the strength of it.
        ASSERT_EQ(got.ok(), k.expected.ok()) << k.method;
        if (got.ok())
            EXPECT_EQ(got.value(), k.expected.value()) << k.method;
        else
            EXPECT_EQ(got.error(), k.expected.error()) << k.method;
    }
    EXPECT_EQ(c.peer.pending().size(), 0u);
}

TEST(RpcPeer, QueuesTheAgentsMessagesAndSkipsLinesThatAreNoObjects) {
    WorkerRuntime runtime;
    // Six lines are dropped without ending the reading: an array, a number, a text, an empty line,
    // two objects on one line and broken JSON. A null id counts as no id, so "null-id" arrives as
    // a notification, and missing params are accepted.
    FakeOriloScenario scenario(json::parse(R"({"acp":{"start":[
        {"notify":"first","params":{"a":1}},
        {"stdout":"[1,2]"}, {"stdout":"42"}, {"stdout":"\"text\""}, {"stdout":""},
        {"stdout":"{\"a\":1}{\"b\":2}"}, {"stdout":"{not json"},
        {"send":{"jsonrpc":"2.0","id":null,"method":"null-id"}},
        {"request":"session/request_permission","id":"perm-1"},
        {"request":"numbered","id":7},
        {"send":{"jsonrpc":"2.0","method":"no-params"}},
        {"exit":0}
    ]}})"));
    auto c = connect_fake(runtime, scenario);
    const std::vector<std::string> expected = {
        "n:first",      "n:null-id",   "r:session/request_permission:\"perm-1\"",
        "r:numbered:7", "n:no-params", "closed"};
    EXPECT_EQ(drain(runtime, c.peer), expected);
}

TEST(RpcPeer, NotificationsBeforeAnAnswerAreQueuedWhenItCompletes) {
    WorkerRuntime runtime;
    json prompt_actions = json::array();
    for (int i = 0; i < 50; ++i)
        prompt_actions.push_back(
            {{"update", {{"sessionUpdate", "agent_message_chunk"}, {"content", {{"text", "x"}}}}}});
    prompt_actions.push_back({{"result", {{"stopReason", "end_turn"}}}});
    FakeOriloScenario scenario(json{{"acp", {{"on", {{"session/prompt", prompt_actions}}}}}});
    auto c = connect_fake(runtime, scenario);
    ASSERT_TRUE(run_sync(runtime, c.peer.call("session/prompt", json::object())).ok());
    // try_receive does not wait, so all 50 notifications must already be in the queue when the
    // call returns. A caller can therefore empty the queue after an answer and know it has the
    // updates sent before it.
    for (int i = 0; i < 50; ++i) {
        auto m = c.peer.incoming().try_receive();
        ASSERT_TRUE(m.ok()) << i;
        EXPECT_TRUE(std::holds_alternative<IncomingMessage::Notification>(m.value().value));
    }
}

TEST(RpcPeer, PendingRequestsGetClosedBeforeTheReaderReportsClosed) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario(json::parse(R"({"acp":{"on":{
        "probe/hang": [], "probe/quit": [{"exit":0}]}}})"));
    auto c = connect_fake(runtime, scenario);
    std::vector<ReplyReceiver> waiting;
    for (int i = 0; i < 3; ++i)
        waiting.push_back(c.peer.request("probe/hang", json::object()));
    // The last request makes the child exit without answering, which leaves four requests open:
    // three hanging and this one.
    waiting.push_back(c.peer.request("probe/quit", json::object()));
    auto slots_when_closed = run_sync(runtime, [&]() -> asio::awaitable<std::vector<std::string>> {
        std::vector<std::string> states;
        for (;;) {
            auto m = co_await c.peer.incoming().receive();
            if (!m)
                break;
            if (!std::holds_alternative<IncomingMessage::Closed>(m->value))
                continue;
            // The slots are looked at inside the coroutine, right when Closed is received. Looking
            // after run_sync would give a late completion time to arrive and hide a wrong order.
            for (auto& slot : waiting) {
                auto got = slot.try_receive();
                states.push_back(!got.ok()          ? "not completed"
                                 : got.value().ok() ? "answered"
                                                    : got.value().error().display());
            }
        }
        co_return states;
    }());
    // The loop goes on after Closed until the queue ends, so a second Closed would add four more
    // entries and fail here too.
    EXPECT_EQ(slots_when_closed, std::vector<std::string>(4, "the runtime connection is closed"));
    EXPECT_EQ(c.peer.pending().size(), 0u);
}

TEST(RpcPeer, RequestsFailAtOnceAfterTheChildsInputBroke) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario(json::parse(R"({"acp":{"start":[{"exit":0}]}})"));
    auto c = connect_fake(runtime, scenario);
    EXPECT_EQ(drain(runtime, c.peer), std::vector<std::string>{"closed"});
    // The reader is gone, so nothing completes a request but the writer's end.
    bool failed_at_once = false;
    // The break may be noticed only after some writes, so each round sends a new request and asks
    // for its reply without waiting. The loop allows 200 rounds with 5ms between them, about a
    // second.
    for (int i = 0; i < 200 && !failed_at_once; ++i) {
        auto reply = c.peer.request("probe", json::object());
        auto got = reply.try_receive();
        failed_at_once = got.ok() && !got.value().ok() && got.value().error().is_closed();
        if (!failed_at_once)
            std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(failed_at_once);
}

TEST(RpcPeer, CallWithTimeoutLeavesTheRequestPending) {
    WorkerRuntime runtime;
    FakeOriloScenario scenario(json::parse(R"({"acp":{"on":{"initialize":[]}}})"));
    auto c = connect_fake(runtime, scenario);
    auto got = run_sync(runtime, c.peer.call_with_timeout("initialize", json::object(), 100ms));
    // An empty optional means the time ran out, which is distinct from an RpcError in the reply.
    // The entry stays in pending, and the connection goes on to serve the next call.
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(c.peer.pending().size(), 1u);
    auto answered = run_sync(runtime, c.peer.call_with_timeout("session/new", json::object(), 10s));
    ASSERT_TRUE(answered.has_value() && answered->ok());
    EXPECT_EQ(answered->value()["sessionId"], "sess-1");
}

TEST(RpcPeer, AnswersClientGoneWhenTheSessionHasGone) {
    WorkerRuntime runtime;
    // The pause gives the test time to destroy the peer before the first request is sent. The
    // child then waits for an answer to each request, so it can exit with success only if both are
    // answered without a peer.
    FakeOriloScenario scenario(json::parse(R"({"acp":{"start":[
        {"sleep_ms":200},
        {"request":"session/request_permission","id":"perm-7","await":true},
        {"request":"other","id":12,"await":true},
        {"exit":0}
    ]}})"));
    auto c = connect_fake(runtime, scenario);
    { auto gone = std::move(c.peer); }
    auto status = run_sync(runtime, c.child.wait_for(10s));
    ASSERT_TRUE(status && status->success());
    const std::vector<std::string> expected = {
        R"({"error":{"code":-32603,"message":"client gone"},"id":"perm-7","jsonrpc":"2.0"})",
        R"({"error":{"code":-32603,"message":"client gone"},"id":12,"jsonrpc":"2.0"})",
    };
    // The answers carry the ids with their types kept: "perm-7" as text, 12 as a number.
    EXPECT_EQ(scenario.received_lines(), expected);
}

TEST(RpcPeer, ReadsLongLinesCrLfAndALastLineWithoutLineFeed) {
    WorkerRuntime runtime;
    const std::string long_text(100000, 'x');
    // The long text travels inside a single argument, which Linux limits to 128 KiB with 4 KiB
    // pages. At 100000 bytes it fits; a much longer one would make the spawn fail.
    auto c = connect_shell(
        runtime,
        "printf '{\"method\":\"crlf\"}\\r\\n'; printf '{\"method\":\"long\",\"params\":\"" +
            long_text + "\"}\\n'; printf '{\"method\":\"last\"}'");
    auto seen = run_sync(runtime, [&]() -> asio::awaitable<std::vector<std::string>> {
        std::vector<std::string> out;
        for (;;) {
            auto m = co_await c.peer.incoming().receive();
            if (!m)
                break;
            if (auto* n = std::get_if<IncomingMessage::Notification>(&m->value))
                out.push_back(n->method + ":" + std::to_string(n->params.dump().size()));
            else
                out.push_back("closed");
        }
        co_return out;
    }());
    // The number is the length of the params as JSON. Missing params give 2 characters, and the
    // long text gives 100000 plus its two quotes, 100002. The last line has no line feed and is
    // delivered at the end of the stream.
    const std::vector<std::string> expected = {
        "crlf:2", "long:" + std::to_string(long_text.size() + 2), "last:2", "closed"};
    EXPECT_EQ(seen, expected);
}

// The bytes the process's allocations hold now. Memory freed but kept by the allocator for
// reuse is left out: that is the allocator's choice, not memory the program keeps.
std::size_t allocated_bytes() {
    const struct mallinfo2 info = ::mallinfo2();
    // glibc counts blocks it maps directly, as it does for large requests, in hblkhd and not in
    // uordblks. Without the second term a buffer of many megabytes could go unseen.
    return info.uordblks + info.hblkhd;
}

// The memory a long line took is given back once it has been handled, not kept for the next.
TEST(RpcPeer, TheMemoryOfALongLineIsGivenBack) {
    constexpr std::size_t kLong = std::size_t{32} << 20;
    WorkerRuntime runtime;
    // The first three steps form one line: the raw pieces add no line feed, and the "stdout" step
    // ends it. The default cap applies here, so it must stay above 32 MiB plus the text around the
    // padding.
    FakeOriloScenario scenario(json{{"acp",
                                     {{"start",
                                       {{{"stdout_raw", R"({"method":"long","params":{"pad":")"}},
                                        {{"stdout_raw", "x"}, {"times", kLong}},
                                        {{"stdout", R"("}})"}},
                                        {{"stdout", R"({"method":"after"})"}}}}}}});
    // Taken after the runtime and the scenario are built, so that their memory is not counted as
    // growth.
    const std::size_t before = allocated_bytes();
    auto c = connect_fake(runtime, scenario);
    std::vector<std::string> seen;
    while (seen.size() < 2) {
        // The message is local to the round, so the long params are freed before the next receive
        // and do not count in the measurement below.
        auto m = run_sync(runtime, c.peer.incoming().receive());
        ASSERT_TRUE(m);
        const auto* n = std::get_if<IncomingMessage::Notification>(&m->value);
        ASSERT_TRUE(n);
        seen.push_back(n->method + ":" + std::to_string(n->params.dump().size()));
    }
    // The 10 extra characters are {"pad":""} around the padding.
    EXPECT_EQ(seen, (std::vector<std::string>{"long:" + std::to_string(kLong + 10), "after:2"}));
    // The reader has handed out "after" only after it made room for what follows.
    EXPECT_LT(allocated_bytes(), before + kLong / 4);
    c.peer.close_stdin();
    EXPECT_TRUE(run_sync(runtime, c.child.wait()).success());
}

// A line that is not UTF-8, or one past the cap (finished or not), ends the reading; the end
// and the requests still waiting say why.
TEST(RpcPeer, ALineThatCannotBeReadEndsTheReading) {
    // Wherever a line feed ends the bad line, a valid message "b" follows it and must not be
    // delivered. In the NUL case the part before the NUL is a valid object by itself, so the check
    // has to cover the whole line. The long lines hold 65 bytes against a cap of 64, one too many.
    const struct {
        const char* name;
        std::string line;  // printf's form
        ReadFault fault;
    } cases[] = {
        {"not UTF-8", "\\377\\n{\"method\":\"b\"}\\n", ReadFault::NotUtf8},
        {"not UTF-8 after a NUL", "{\"method\":\"c\"}\\000\\377\\n{\"method\":\"b\"}\\n",
         ReadFault::NotUtf8},
        {"past the cap", std::string(65, 'x') + "\\n{\"method\":\"b\"}\\n", ReadFault::LineTooLong},
        {"past the cap, unfinished", std::string(65, 'x'), ReadFault::LineTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerRuntime runtime;
        // The child prints only once it has read our request, so that request is
        // still waiting when the reading stops.
        auto connection = connect_shell(
            runtime, "read request; printf '{\"method\":\"a\"}\\n" + c.line + "'; exec sleep 30",
            64);
        // The script's read returns only once this line arrives. After printing, sleep keeps the
        // output open, so the fault must come from the bytes themselves and not from the end of
        // the stream; this matters most for the unfinished line.
        auto waiting = connection.peer.request("x", json::object());
        std::optional<ReadFault> fault;
        std::vector<std::string> seen;
        for (;;) {
            auto m = run_sync(runtime, connection.peer.incoming().receive());
            if (!m)
                break;
            if (auto* n = std::get_if<IncomingMessage::Notification>(&m->value))
                seen.push_back(n->method);
            if (auto* end = std::get_if<IncomingMessage::Closed>(&m->value))
                fault = end->fault;
        }
        EXPECT_EQ(seen, std::vector<std::string>{"a"});
        // The optional stays empty if no Closed message comes, which tells a missing end apart
        // from one with the wrong fault.
        EXPECT_EQ(fault, c.fault);
        // The queue has ended by now, so the waiting request must already be completed, and with
        // the same fault as the Closed message.
        auto got = waiting.try_receive();
        ASSERT_TRUE(got.ok());
        ASSERT_FALSE(got.value().ok());
        EXPECT_EQ(got.value().error(), RpcError::closed(c.fault));
    }
}

}  // namespace
}  // namespace orilo::acp
