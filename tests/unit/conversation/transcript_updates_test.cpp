/*
 * Runs scripted operations on a transcript and checks both the items left behind and the changes
 * reported on the way. Small builders make the items and the steps; a step is a stored function
 * taking the transcript and the turn state, so a scenario is plain data. One parameterized test
 * replays the steps in order against the same transcript and turn, which lets an early answer or
 * delta influence a later update. A fixed clock and English texts keep the comparisons exact. The
 * separate tests at the end cover shared call ids, translation, the output limit and the real
 * clock.
 */
#include "conversation/transcript_updates.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "conversation/session_updates.h"
#include "i18n/languages.h"

namespace orilo {

// Readable items in failure messages.
inline void PrintTo(const Item& item, std::ostream* os) {
    *os << item.kind();
    // The last branch serves every remaining alternative through its text member. A new kind of
    // item without one needs a branch of its own, or this won't compile.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Outputs here can reach 65,536 bytes, so a failure shows the first 80 and the full
            // size.
            if constexpr (std::is_same_v<T, Item::Tool>)
                *os << "{" << v.call_id << ", " << v.tool << ", target \"" << v.target << "\", "
                    << to_string(v.status) << ", output \"" << v.output.substr(0, 80) << "\" ("
                    << v.output.size() << " bytes), detail \"" << v.detail << "\"}";
            else if constexpr (std::is_same_v<T, Item::Approval>)
                *os << "{request " << v.request_id << ", " << v.call_id << ", "
                    << to_string(v.state) << ", target \"" << v.target << "\", \"" << v.detail
                    << "\"}";
            else
                *os << "{\"" << v.text << "\"}";
        },
        item.value);
}

namespace conversation {

// GoogleTest finds this by argument-dependent lookup, so it stands in a named namespace and not in
// the unnamed one below.
inline void PrintTo(const ItemChange& c, std::ostream* os) {
    *os << (c.kind == ItemChange::None       ? "None"
            : c.kind == ItemChange::Appended ? "Appended "
                                             : "Changed ");
    if (c.kind != ItemChange::None)
        *os << c.index;
}

namespace {

using nlohmann::json;

// Handed to the steps through kClock, so expected items can name the exact time they were stamped
// with.
constexpr TimeStamp kNow = 1765800000000;
const Clock kClock = [] { return kNow; };

// Target and detail stay at their defaults. Use called() for rows that must state them.
Item tool(std::string id, ToolStatus status, std::string output = "", std::string name = "bash") {
    Item::Tool t;
    t.call_id = std::move(id);
    t.tool = std::move(name);
    t.status = status;
    t.output = std::move(output);
    return t;
}

// Its request id is the call id unless one is given.
Item approval(std::string id, ApprovalState state, std::string request = "") {
    Item::Approval a;
    // Has to come before the next assignment, which moves id away.
    a.request_id = request.empty() ? id : std::move(request);
    a.call_id = std::move(id);
    a.tool = "bash";
    a.state = state;
    return a;
}

// One operation on the transcript; its changes are collected in order.
using Step = std::function<std::vector<ItemChange>(Transcript&, TurnState&)>;

// The text is captured by value because the step runs long after this call has returned. The
// single change is wrapped in a vector so that all steps have one signature.
Step user(std::string text) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_user_item(t, text, kClock)}; };
}
// Text grows the last item if that is an answer: "Hel" and "lo" become "Hello". After a notice,
// the next text opens a new item.
Step answer(std::string text) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_answer_text(t, text, kClock)}; };
}
Step notice(std::string text, NoticeLevel level) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_notice_item(t, text, level)}; };
}
// Unlike a tool call's row, an approval keeps its target and detail whole: a path with a line
// break keeps both lines, and 500 lines of content are not clipped.
Step ask(std::string request, std::string id, std::string name, std::string raw_input) {
    return [=](Transcript& t, TurnState&) {
        return std::vector{add_approval_item(t, request, id, name, json::parse(raw_input))};
    };
}
// Returns the vector as it comes, since one answer can change two items: first the approval, then
// its tool. Allowed and AllowedAll set the tool running; Denied and Expired both deny it. A
// request that is no longer pending gives a single None.
Step answer_permission(std::string request, ApprovalState state) {
    return
        [=](Transcript& t, TurnState& turn) { return set_approval_state(t, turn, request, state); };
}
using U = acp::SessionUpdate;

// The way in for all agent events below. The update is captured by value, and the turn state is
// passed along because some results depend on what the same turn has already seen.
Step update(U u) {
    return [u](Transcript& t, TurnState& turn) {
        return std::vector{apply_session_update(t, turn, u, kClock)};
    };
}
// Reasoning goes to a Thinking item of its own. Switching between reasoning and answer opens a new
// item, so "a", "t1", "t2", "b" end as three items.
Step delta(std::string text, bool reasoning = false) {
    return update(U{U::AssistantDelta{std::move(text), reasoning}});
}
// A chunk may repeat what deltas have already delivered. After "wo" and "rd" the chunk "word" is
// skipped, while "!" is still added. Without deltas, chunks are simply joined, and an empty one
// changes nothing.
Step chunk(std::string text) {
    return update(U{U::MessageChunk{std::move(text)}});
}
// The new row starts Pending for bash and edit, and Running for read and grep. The name is matched
// with its case, so "Bash" starts Running. The detail is clipped to 400 lines, with a note about
// the rest.
Step call(std::string id, std::string title, std::string raw_input) {
    return update(U{U::ToolCall{std::move(id), std::move(title), json::parse(raw_input)}});
}
// Reports a change even if the tool is already running, but None for a refused tool, which stays
// Denied.
Step running(std::string id) {
    return update(U{U::ToolCallRunning{std::move(id)}});
}
// The given text is used only if the row's output is blank: "boom" replaces a row of blanks, while
// "other" is dropped where "a\nb" was already streamed. A refused tool takes the text but keeps
// its Denied status.
Step finished(std::string id, bool failed, std::string output) {
    return update(U{U::ToolCallFinished{std::move(id), failed, std::move(output)}});
}
// Adds to the output and also moves a Pending tool to Running. The limit applies to the joined
// text, so sending 1000 bytes first and the rest later ends the same as sending it all at once.
Step output(std::string id, std::string text) {
    return update(U{U::ToolOutput{std::move(id), std::move(text)}});
}
// The row is found by the call id; the job id is the same in all cases. A status line such as
// "[job killed: by user]" goes on a line of its own, without a second line break if the output
// already ends in one. Just the exact word "completed" leads to Done; "Completed" gives Failed.
Step job_end(std::string id, std::string status, std::string detail) {
    return update(U{U::JobEnded{std::move(id), "j1", std::move(status), std::move(detail)}});
}
// Expected to change nothing, even when the call id is known.
Step job_start(std::string id) {
    return update(U{U::JobStarted{std::move(id), "j1", "npm test"}});
}
// Adds one notice per turn. A second retry gives None, and so does one that comes after answer
// text.
Step retrying() {
    return update(U{U::Retrying{}});
}

// Takes no turn state, so tools it denies are not added to denied_tools. Pending tools become
// Denied and pending approvals Expired. A running tool ends Done after an answered turn and Failed
// after a stopped one, with its output kept. Closed items are left alone and not reported.
Step finish(TurnEnd end = TurnEnd::Answered) {
    return [end](Transcript& t, TurnState&) { return finish_transcript(t, end); };
}

// One row of the tables: the starting items, the steps, and what must be true afterwards. The
// changes of all steps form one flat list, so an answer that touches two items fills two places in
// it.
struct Scenario {
    std::string name;
    std::vector<Item> before;
    std::vector<Step> steps;
    std::vector<ItemChange> changes;
    std::vector<Item> after;
    // Expected turn.denied_tools: {0} where an answer refused the tool in the first row, empty
    // where nothing was refused or the end of the turn closed it.
    std::vector<std::size_t> denied = {};
    std::size_t first_item = 0;  // where the running turn starts
};

const ItemChange kNone = ItemChange::none();
ItemChange appended(std::size_t i) {
    return ItemChange::appended(i);
}
ItemChange changed(std::size_t i) {
    return ItemChange::changed(i);
}

class TranscriptUpdates : public ::testing::TestWithParam<Scenario> {};

TEST_P(TranscriptUpdates, ChangeTheTranscriptAndReportIt) {
    // The language is shared by the whole process, and some expected texts are English, so this
    // doesn't rely on what an earlier test left.
    i18n::set_current_language("en");
    const Scenario& s = GetParam();
    Transcript transcript{s.before};
    TurnState turn;
    // Rows before this position are closed to agent updates. With 2, a late output for a tool at
    // position 1 gives None.
    turn.first_item = s.first_item;
    std::vector<ItemChange> changes;
    // The same transcript and turn go through all steps; a fresh turn for each step would lose the
    // streamed text and the retry flag.
    for (const Step& step : s.steps) {
        for (const ItemChange& c : step(transcript, turn))
            changes.push_back(c);
    }
    // The changes are checked apart from the items, so a correct transcript with a missing or
    // wrongly placed report still fails.
    EXPECT_EQ(changes, s.changes);
    EXPECT_EQ(transcript.items, s.after);
    EXPECT_EQ(turn.denied_tools, s.denied);
}

// Leaves the state at its default, which is what a newly added approval has to show.
Item::Approval asked(std::string request, std::string id, std::string tool_name, std::string target,
                     std::string detail) {
    Item::Approval a;
    a.request_id = std::move(request);
    a.call_id = std::move(id);
    a.tool = std::move(tool_name);
    a.target = std::move(target);
    a.detail = std::move(detail);
    return a;
}

// Puts line breaks between the numbers and none at the end: lines(1, 3) is "1\n2\n3".
std::string lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? "\n" : "") + std::to_string(i);
    return text;
}

// Covers answers to permission requests and the end of a turn. With a tool at 0 and requests 5001
// and 5002 at 1 and 2, allowing 5001 changes 1 and then 0. Denying 5001 afterwards gives None, as
// it is already answered. Denying 5002 changes 2 and then 0, so the tool ends Denied although its
// first request was allowed. An answer also reaches a tool that was Done, which goes back to
// Running.
INSTANTIATE_TEST_SUITE_P(
    Plain, TranscriptUpdates,
    ::testing::Values(
        Scenario{
            "UserAndAnswerGrowing",
            {},
            {user("hi"), answer("Hel"), answer("lo"), notice("n", NoticeLevel::Error), answer("x")},
            {appended(0), appended(1), changed(1), appended(2), appended(3)},
            {Item::User{"hi", kNow}, Item::Assistant{"Hello", kNow},
             Item::Notice{"n", NoticeLevel::Error}, Item::Assistant{"x", kNow}}},
        // What is approved is shown whole: every line of the command, every line of a path.
        Scenario{
            "ApprovalKeepsTheWholeDetailAndTarget",
            {},
            {ask("5", "c1", "bash", json{{"command", lines(1, 71)}}.dump()),
             ask("6", "c2", "write",
                 json{{"file_path", "a\n  b.txt"}, {"content", lines(1, 500) + "\n\n"}}.dump())},
            {appended(0), appended(1)},
            {asked("5", "c1", "bash", lines(1, 71), lines(1, 71)),
             asked("6", "c2", "write", "a\n  b.txt", lines(1, 500) + "\n\n")}},
        Scenario{"TwoRequestsForOneToolCallAreAnsweredApart",
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Pending, "5001"),
                  approval("c1", ApprovalState::Pending, "5002")},
                 {answer_permission("5001", ApprovalState::Allowed),
                  answer_permission("5001", ApprovalState::Denied),
                  answer_permission("5002", ApprovalState::Denied)},
                 {changed(1), changed(0), kNone, changed(2), changed(0)},
                 {tool("c1", ToolStatus::Denied), approval("c1", ApprovalState::Allowed, "5001"),
                  approval("c1", ApprovalState::Denied, "5002")},
                 {0}},
        Scenario{"AllowedApprovalRunsTheTool",
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Pending)},
                 {answer_permission("c1", ApprovalState::AllowedAll)},
                 {changed(1), changed(0)},
                 {tool("c1", ToolStatus::Running), approval("c1", ApprovalState::AllowedAll)}},
        Scenario{"OnlyThePendingApprovalIsAnswered",
                 {approval("c1", ApprovalState::Pending), approval("c1", ApprovalState::Denied),
                  tool("c1", ToolStatus::Done)},
                 {answer_permission("c1", ApprovalState::Allowed)},
                 {changed(0), changed(2)},
                 {approval("c1", ApprovalState::Allowed), approval("c1", ApprovalState::Denied),
                  tool("c1", ToolStatus::Running)}},
        Scenario{"AnswerWithoutAPendingApprovalChangesNothing",
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Denied)},
                 {answer_permission("c1", ApprovalState::Allowed),
                  answer_permission("c2", ApprovalState::Expired)},
                 {kNone, kNone},
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Denied)}},
        Scenario{"FinishClosesWhatIsOpen",
                 {tool("a", ToolStatus::Pending), tool("b", ToolStatus::Running),
                  tool("c", ToolStatus::Done), tool("d", ToolStatus::Failed),
                  tool("e", ToolStatus::Denied), approval("a", ApprovalState::Pending),
                  approval("b", ApprovalState::Allowed), Item::Notice{"x", NoticeLevel::Info}},
                 {finish()},
                 {changed(0), changed(1), changed(5)},
                 {tool("a", ToolStatus::Denied), tool("b", ToolStatus::Done),
                  tool("c", ToolStatus::Done), tool("d", ToolStatus::Failed),
                  tool("e", ToolStatus::Denied), approval("a", ApprovalState::Expired),
                  approval("b", ApprovalState::Allowed), Item::Notice{"x", NoticeLevel::Info}}},
        Scenario{"StoppedTurnFailsItsRunningTools",
                 {tool("a", ToolStatus::Pending), tool("b", ToolStatus::Running, "so far"),
                  tool("c", ToolStatus::Done), approval("a", ApprovalState::Pending)},
                 {finish(TurnEnd::Stopped)},
                 {changed(0), changed(1), changed(3)},
                 {tool("a", ToolStatus::Denied), tool("b", ToolStatus::Failed, "so far"),
                  tool("c", ToolStatus::Done), approval("a", ApprovalState::Expired)}}),
    [](const auto& param_info) { return param_info.param.name; });

// Like tool(), but with target and detail, for rows that a call update creates from its raw input.
Item::Tool called(std::string id, std::string name, std::string target, ToolStatus status,
                  std::string detail, std::string out = "") {
    Item::Tool t;
    t.call_id = std::move(id);
    t.tool = std::move(name);
    t.target = std::move(target);
    t.status = status;
    t.output = std::move(out);
    t.detail = std::move(detail);
    return t;
}

// 70,002 bytes of three-byte characters: the cut at length - 65,536 falls inside a character,
// so one byte less than the limit is kept.
const std::string kLongOutput = [] {
    std::string s;
    for (int i = 0; i < 23334; ++i)
        s += "\u20ac";
    return s;
}();
// 70,002 - 65,536 = 4466, two bytes into a character, so the cut moves on to 4467 and 65,535 bytes
// remain. kLongOutput must stay defined above, since both are built in order of definition.
const std::string kKeptOutput = kLongOutput.substr(kLongOutput.size() - 65535);

// Covers updates sent by the agent. If several tools share a call id, the latest one takes the
// output; an unknown id changes nothing. In the job case at the limit, "\n[job completed]" is 16
// bytes, so 16 bytes go from the front and the status line survives. In the refused case, the
// job's line is still added to the output, but neither that nor the end of the turn makes the tool
// Done.
INSTANTIATE_TEST_SUITE_P(
    SessionUpdates, TranscriptUpdates,
    ::testing::Values(
        Scenario{"DeltasThenRepeatedChunkSkipped",
                 {},
                 {delta("wo"), delta("rd"), chunk("word"), chunk("!")},
                 {appended(0), changed(0), kNone, changed(0)},
                 {Item::Assistant{"word!", kNow}}},
        Scenario{"ChunksWithoutDeltasAndAToolBetween",
                 {},
                 {chunk("a"), chunk(""), chunk("b"), call("c1", "read", "null"), chunk("c")},
                 {appended(0), kNone, changed(0), appended(1), appended(2)},
                 {Item::Assistant{"ab", kNow}, called("c1", "read", "", ToolStatus::Running, ""),
                  Item::Assistant{"c", kNow}}},
        Scenario{"ReasoningBetweenAnswerDeltas",
                 {},
                 {delta("a"), delta("t1", true), delta("t2", true), delta("b")},
                 {appended(0), appended(1), changed(1), appended(2)},
                 {Item::Assistant{"a", kNow}, Item::Thinking{"t1t2"}, Item::Assistant{"b", kNow}}},
        Scenario{"ToolCallsStartPendingOrRunning",
                 {},
                 {call("c1", "bash", R"({"command": "ls\npwd"})"),
                  call("c2", "grep", R"({"pattern": "x", "b": 1})"), call("c3", "Bash", "{}")},
                 {appended(0), appended(1), appended(2)},
                 {called("c1", "bash", "ls \u2026", ToolStatus::Pending, "ls\npwd"),
                  called("c2", "grep", "x", ToolStatus::Running,
                         "{\n  \"b\": 1,\n  \"pattern\": \"x\"\n}"),
                  called("c3", "Bash", "", ToolStatus::Running, "{}")}},
        Scenario{
            "EditDiffAndJsonFallback",
            {},
            {call("c1", "edit", R"({"file_path": "a.rs", "old_string": "x", "new_string": "y"})"),
             call("c2", "edit", R"({"file_path": "b.rs"})")},
            {appended(0), appended(1)},
            {called("c1", "edit", "a.rs", ToolStatus::Pending, "- x\n+ y"),
             called("c2", "edit", "b.rs", ToolStatus::Pending, "{\n  \"file_path\": \"b.rs\"\n}")}},
        Scenario{"DetailClippedToFourHundredLines",
                 {},
                 {call("c1", "bash", json{{"command", lines(1, 401)}}.dump())},
                 {appended(0)},
                 {called("c1", "bash", "1 \u2026", ToolStatus::Pending,
                         lines(1, 400) + "\n... (1 more lines)")}},
        Scenario{
            "OutputMakesPendingRunningAndFinishKeepsIt",
            {tool("c1", ToolStatus::Pending)},
            {output("c1", "a\n"), output("c1", "b"), running("c1"), finished("c1", false, "other")},
            {changed(0), changed(0), changed(0), changed(0)},
            {tool("c1", ToolStatus::Done, "a\nb")}},
        Scenario{
            "FinishFillsBlankOutput",
            {tool("c1", ToolStatus::Running, " \n\u3000"), tool("c2", ToolStatus::Running)},
            {finished("c1", true, "boom"), finished("c2", false, kLongOutput)},
            {changed(0), changed(1)},
            {tool("c1", ToolStatus::Failed, "boom"), tool("c2", ToolStatus::Done, kKeptOutput)}},
        Scenario{"DeniedCallStaysDenied",
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Pending)},
                 {answer_permission("c1", ApprovalState::Denied), finished("c1", false, "x")},
                 {changed(1), changed(0), changed(0)},
                 {tool("c1", ToolStatus::Denied, "x"), approval("c1", ApprovalState::Denied)},
                 {0}},
        Scenario{"LatestToolWithTheCallId",
                 {tool("c1", ToolStatus::Done), Item::Notice{"n", NoticeLevel::Info},
                  tool("c1", ToolStatus::Pending)},
                 {output("c1", "o")},
                 {changed(2)},
                 {tool("c1", ToolStatus::Done), Item::Notice{"n", NoticeLevel::Info},
                  tool("c1", ToolStatus::Running, "o")}},
        Scenario{"UnknownCallsChangeNothing",
                 {Item::User{"u", 1}},
                 {running("x"), finished("x", true, "o"), output("x", "o"),
                  job_end("x", "completed", ""), job_start("x")},
                 {kNone, kNone, kNone, kNone, kNone},
                 {Item::User{"u", 1}}},
        Scenario{
            "OutputCapOnACharacterBoundary",
            {tool("c1", ToolStatus::Running)},
            {output("c1", kLongOutput.substr(0, 1000)), output("c1", kLongOutput.substr(1000))},
            {changed(0), changed(0)},
            {tool("c1", ToolStatus::Running, kKeptOutput)}},
        Scenario{"JobLines",
                 {tool("c1", ToolStatus::Running, "started"),
                  tool("c2", ToolStatus::Running, "ok\n"), tool("c3", ToolStatus::Running)},
                 {job_start("c1"), job_end("c1", "completed", ""),
                  job_end("c2", "killed", "by user"), job_end("c3", "Completed", "")},
                 {kNone, changed(0), changed(1), changed(2)},
                 {tool("c1", ToolStatus::Done, "started\n[job completed]"),
                  tool("c2", ToolStatus::Failed, "ok\n[job killed: by user]"),
                  tool("c3", ToolStatus::Failed, "[job Completed]")}},
        Scenario{"JobEndKeepsTheOutputLimit",
                 {tool("c1", ToolStatus::Running, std::string(kOutputLimit, 'a'))},
                 {job_end("c1", "completed", "")},
                 {changed(0)},
                 {tool("c1", ToolStatus::Done,
                       std::string(kOutputLimit - 16, 'a') + "\n[job completed]")}},
        // The agent cannot rewrite what an ended turn recorded, nor bring a refused call back.
        Scenario{"AnEndedTurnsToolsAreOutOfReach",
                 {tool("c1", ToolStatus::Denied), tool("c2", ToolStatus::Running),
                  Item::User{"next", 1}},
                 {finished("c1", false, "made up"), running("c1"), output("c2", "late"),
                  job_end("c2", "completed", ""), finished("c2", false, "")},
                 {kNone, kNone, kNone, kNone, kNone},
                 {tool("c1", ToolStatus::Denied), tool("c2", ToolStatus::Running),
                  Item::User{"next", 1}},
                 {},
                 2},
        Scenario{"ARefusedCallNeverTurnsDone",
                 {tool("c1", ToolStatus::Pending), approval("c1", ApprovalState::Pending)},
                 {answer_permission("c1", ApprovalState::Expired), running("c1"),
                  job_end("c1", "completed", ""), finish()},
                 {changed(1), changed(0), kNone, changed(0)},
                 {tool("c1", ToolStatus::Denied, "[job completed]"),
                  approval("c1", ApprovalState::Expired)},
                 {0}},
        Scenario{"RetryNoticeOncePerTurn",
                 {},
                 {retrying(), retrying(), chunk("a"), retrying()},
                 {appended(0), kNone, appended(1), kNone},
                 {Item::Notice{"The model did not answer. Retrying...", NoticeLevel::Info},
                  Item::Assistant{"a", kNow}}}),
    [](const auto& param_info) { return param_info.param.name; });

// Two calls announced under one id: each prompt decides its own row, whatever the order of
// the requests, and the agent's report of the call reaches the one that may run.
TEST(SessionUpdates, TwoCallsUnderOneIdFollowTheirOwnPrompts) {
    const struct {
        const char* name;
        std::string first, second;                              // the commands of the two calls
        // Listed in the order in which the requests arrive, which may differ from the order of the
        // calls.
        std::vector<std::pair<std::string, std::string>> asks;  // request, command
    } cases[] = {
        {"in order", "echo one", "echo two", {{"r1", "echo one"}, {"r2", "echo two"}}},
        {"the second asked first",
         "echo one",
         "echo two",
         {{"r2", "echo two"}, {"r1", "echo one"}}},
        {"one command twice", "echo same", "echo same", {{"r1", "echo same"}, {"r2", "echo same"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transcript t;
        TurnState turn;
        // These two calls become rows 0 and 1 with the same id, so the id alone can't tell them
        // apart.
        std::vector<Step> steps{call("c1", "bash", json{{"command", c.first}}.dump()),
                                call("c1", "bash", json{{"command", c.second}}.dump())};
        // The command links a request to its row, so r2 belongs to row 1 even when it is asked
        // first. With equal commands, the earlier request takes the earlier row.
        for (const auto& [request, command] : c.asks)
            steps.push_back(ask(request, "c1", "bash", json{{"command", command}}.dump()));
        // r1 asks for the first call, r2 for the second.
        steps.push_back(answer_permission("r1", ApprovalState::Allowed));
        steps.push_back(answer_permission("r2", ApprovalState::Denied));
        // Has to land in row 0, the allowed call, although row 1 is the later one with this id.
        steps.push_back(finished("c1", false, "one"));
        // Nothing is left open by now, so ending the turn must not alter either row.
        steps.push_back(finish());
        for (const Step& step : steps)
            step(t, turn);
        // Two tools and two approvals. It asserts because the lines below index into the items.
        ASSERT_EQ(t.items.size(), 4u);
        EXPECT_EQ(t.items[0].get_if<Item::Tool>()->status, ToolStatus::Done);
        EXPECT_EQ(t.items[0].get_if<Item::Tool>()->output, "one");
        EXPECT_EQ(t.items[1].get_if<Item::Tool>()->status, ToolStatus::Denied);
        EXPECT_EQ(t.items[1].get_if<Item::Tool>()->output, "");
    }
}

TEST(SessionUpdates, RetryNoticeIsTranslated) {
    i18n::set_current_language("es");
    Transcript t;
    TurnState turn;
    apply_session_update(t, turn, U{U::Retrying{}});
    // Set back before the assertion, which would leave the test on failure with Spanish still
    // active.
    i18n::set_current_language("en");
    ASSERT_EQ(t.items.size(), 1u);
    // Compares only against the English text, so the translation can be reworded freely.
    EXPECT_NE(t.items[0].get_if<Item::Notice>()->text, "The model did not answer. Retrying...");
}

TEST(OutputLimit, KeepsTheNewestBytesFromACharacterBoundary) {
    std::string ascii(70000, 'a');
    // Marks the newest end: cutting from the wrong side would leave an 'a' here.
    ascii.back() = 'z';
    apply_output_limit(ascii);
    EXPECT_EQ(ascii.size(), kOutputLimit);
    EXPECT_EQ(ascii.back(), 'z');

    // 3-byte characters: the cut at length - 65,536 falls inside one, so the rest of it goes.
    std::string wide;
    for (int i = 0; i < 30000; ++i)
        wide += "\u20ac";
    apply_output_limit(wide);
    // 90,000 - 65,536 = 24,464, two bytes into a character, so the cut moves to 24,465.
    EXPECT_EQ(wide.size(), 65535u);
    EXPECT_EQ(wide.substr(0, 3), "\u20ac");

    // Below the limit, the text stays as it is.
    std::string small = "short";
    apply_output_limit(small);
    EXPECT_EQ(small, "short");
}

TEST(PlainAppends, UseTheCurrentTime) {
    Transcript t;
    // Taken just before and after the two appends, which get no clock here. The bounds are
    // inclusive because all of it can happen within one millisecond.
    const TimeStamp before = unix_ms_now();
    append_user_item(t, "x");
    append_answer_text(t, "y");
    const TimeStamp after = unix_ms_now();
    for (const Item& item : t.items) {
        // Relies on the list holding nothing but user and answer items; another kind would make
        // the second get_if return null.
        const TimeStamp at = item.is<Item::User>() ? item.get_if<Item::User>()->at
                                                   : item.get_if<Item::Assistant>()->at;
        EXPECT_GE(at, before);
        EXPECT_LE(at, after);
    }
}

}  // namespace
}  // namespace conversation
}  // namespace orilo
