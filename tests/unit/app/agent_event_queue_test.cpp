/*
 * Checks the queue that carries agent events from a worker to the main thread. push returns true
 * when the caller must post a task to take the batch, and false while one is already due; take
 * empties the queue and so arms the next true. Text pieces that arrive next to each other and are
 * of one kind are merged, which keeps batches short without changing the order of events.
 */
#include "app/agent_event_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace orilo::app {
namespace {

using acp::AgentEvent;
using acp::SessionUpdate;

// One streamed piece of assistant text; the flag tells reasoning from the answer, and pieces merge
// only when it matches.
AgentEvent piece(std::string text, bool reasoning = false) {
    return {AgentEvent::Update{{SessionUpdate::AssistantDelta{std::move(text), reasoning}}}};
}

AgentEvent tool_output(std::string text) {
    return {AgentEvent::Update{{SessionUpdate::ToolOutput{"call-1", std::move(text)}}}};
}

AgentEvent turn_ended() {
    return {AgentEvent::TurnEnded{}};
}

// An event as a short word: "a:text", "r:text", "out:text", "end".
std::string describe(const AgentEvent& event) {
    if (std::holds_alternative<AgentEvent::TurnEnded>(event.value))
        return "end";
    const auto& update = std::get<AgentEvent::Update>(event.value).update;
    if (const auto* delta = std::get_if<SessionUpdate::AssistantDelta>(&update.value))
        return (delta->reasoning ? "r:" : "a:") + delta->text;
    if (const auto* output = std::get_if<SessionUpdate::ToolOutput>(&update.value))
        return "out:" + output->text;
    return "?";
}

TEST(AgentEventQueue, JoinsOnlyNeighbouringPiecesOfOneKind) {
    struct Case {
        const char* name;
        std::vector<AgentEvent> pushed;
        std::vector<std::string> taken;
    };
    const Case cases[] = {
        {"answer pieces join", {piece("a"), piece("b"), piece("c")}, {"a:abc"}},
        {"reasoning stays apart from the answer",
         {piece("think", true), piece("ing", true), piece("answer"), piece("!")},
         {"r:thinking", "a:answer!"}},
        {"another event keeps its place",
         {piece("a"), tool_output("x"), tool_output("y"), piece("b"), turn_ended(), piece("c")},
         {"a:a", "out:x", "out:y", "a:b", "end", "a:c"}},
        {"nothing waiting", {}, {}},
    };
    for (const Case& c : cases) {
        AgentEventQueue queue;
        int posts = 0;
        // The loop copies each event, since the cases are const and push takes it by move.
        for (AgentEvent event : c.pushed)
            posts += queue.push(std::move(event)) ? 1 : 0;
        std::vector<std::string> taken;
        for (const AgentEvent& event : queue.take())
            taken.push_back(describe(event));
        EXPECT_EQ(taken, c.taken) << c.name;
        // Six pushes in the third case still ask for a single task, because nothing is taken in
        // between.
        EXPECT_EQ(posts, c.pushed.empty() ? 0 : 1) << c.name << ": one task per batch";
        EXPECT_TRUE(queue.take().empty()) << c.name;
    }
}

TEST(AgentEventQueue, AskForANewTaskOnceTaken) {
    AgentEventQueue queue;
    EXPECT_TRUE(queue.push(piece("a")));
    EXPECT_FALSE(queue.push(piece("b")));
    ASSERT_EQ(queue.take().size(), 1u);
    EXPECT_TRUE(queue.push(piece("c")));
}

// A worker pushes while the main thread takes: every character arrives once, in order.
TEST(AgentEventQueue, LosesNoPieceWhileTakenFromAnotherThread) {
    AgentEventQueue queue;
    std::string sent;
    for (int i = 0; i < 20000; ++i)
        sent += static_cast<char>('a' + i % 26);
    std::thread worker([&] {
        for (char c : sent)
            queue.push(piece(std::string(1, c)));
    });
    std::string received;
    // Ends on the number of characters rather than on the worker's end, so a batch pushed after
    // the last take is still collected.
    while (received.size() < sent.size()) {
        // A batch may hold many characters in one merged event; substr(2) drops the "a:" that
        // describe puts before it.
        for (const AgentEvent& event : queue.take())
            received += describe(event).substr(2);
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace orilo::app
