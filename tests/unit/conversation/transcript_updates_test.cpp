#include "conversation/transcript_updates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "i18n/languages.h"

namespace orilo::conversation {
namespace {

using nlohmann::json;

constexpr TimeStamp kNow = 1765800000000;
const Clock kClock = [] { return kNow; };

Item tool(std::string id, ToolStatus status, std::string output = "", std::string name = "bash") {
    Item::Tool t;
    t.call_id = std::move(id);
    t.tool = std::move(name);
    t.status = status;
    t.output = std::move(output);
    return t;
}

Item approval(std::string id, ApprovalState state) {
    Item::Approval a;
    a.call_id = std::move(id);
    a.tool = "bash";
    a.state = state;
    return a;
}

// One operation on the transcript; its changes are collected in order.
using Step = std::function<std::vector<ItemChange>(Transcript&, TurnState&)>;

Step user(std::string text) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_user_item(t, text, kClock)}; };
}
Step answer(std::string text) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_answer_text(t, text, kClock)}; };
}
Step notice(std::string text, NoticeLevel level) {
    return
        [=](Transcript& t, TurnState&) { return std::vector{append_notice_item(t, text, level)}; };
}
Step ask(std::string id, std::string name, std::string raw_input) {
    return [=](Transcript& t, TurnState&) {
        return std::vector{add_approval_item(t, id, name, json::parse(raw_input))};
    };
}
Step answer_permission(std::string id, ApprovalState state) {
    return [=](Transcript& t, TurnState& turn) { return set_approval_state(t, turn, id, state); };
}
Step finish() {
    return [](Transcript& t, TurnState&) { return finish_transcript(t); };
}

struct Scenario {
    std::string name;
    std::vector<Item> before;
    std::vector<Step> steps;
    std::vector<ItemChange> changes;
    std::vector<Item> after;
    std::vector<std::string> denied = {};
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
    i18n::set_current_language("en");
    const Scenario& s = GetParam();
    Transcript transcript{s.before};
    TurnState turn;
    std::vector<ItemChange> changes;
    for (const Step& step : s.steps) {
        for (const ItemChange& c : step(transcript, turn))
            changes.push_back(c);
    }
    EXPECT_EQ(changes, s.changes);
    EXPECT_EQ(transcript.items, s.after);
    EXPECT_EQ(turn.denied_calls, s.denied);
}

Item::Approval asked(std::string id, std::string tool_name, std::string target,
                     std::string detail) {
    Item::Approval a;
    a.call_id = std::move(id);
    a.tool = std::move(tool_name);
    a.target = std::move(target);
    a.detail = std::move(detail);
    return a;
}

std::string lines(int from, int to) {
    std::string text;
    for (int i = from; i <= to; ++i)
        text += (i > from ? "\n" : "") + std::to_string(i);
    return text;
}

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
        Scenario{"ApprovalDetailClippedToSixtyLines",
                 {},
                 {ask("c1", "bash", json{{"command", lines(1, 61)}}.dump())},
                 {appended(0)},
                 {asked("c1", "bash", "1 \u2026", lines(1, 60) + "\n... (1 more lines)")}},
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
        Scenario{"DeniedWithoutApprovalItem",
                 {tool("c1", ToolStatus::Pending)},
                 {answer_permission("c1", ApprovalState::Denied),
                  answer_permission("c2", ApprovalState::Expired)},
                 {changed(0), kNone},
                 {tool("c1", ToolStatus::Denied)},
                 {"c1", "c2"}},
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
                  approval("b", ApprovalState::Allowed), Item::Notice{"x", NoticeLevel::Info}}}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(OutputLimit, KeepsTheNewestBytesFromACharacterBoundary) {
    std::string ascii(70000, 'a');
    ascii.back() = 'z';
    apply_output_limit(ascii);
    EXPECT_EQ(ascii.size(), kOutputLimit);
    EXPECT_EQ(ascii.back(), 'z');

    // 3-byte characters: the cut at length - 65,536 falls inside one, so the rest of it goes.
    std::string wide;
    for (int i = 0; i < 30000; ++i)
        wide += "\u20ac";
    apply_output_limit(wide);
    EXPECT_EQ(wide.size(), 65535u);
    EXPECT_EQ(wide.substr(0, 3), "\u20ac");

    std::string small = "short";
    apply_output_limit(small);
    EXPECT_EQ(small, "short");
}

TEST(PlainAppends, UseTheCurrentTime) {
    Transcript t;
    const TimeStamp before = unix_ms_now();
    append_user_item(t, "x");
    append_answer_text(t, "y");
    const TimeStamp after = unix_ms_now();
    for (const Item& item : t.items) {
        const TimeStamp at = item.is<Item::User>() ? item.get_if<Item::User>()->at
                                                   : item.get_if<Item::Assistant>()->at;
        EXPECT_GE(at, before);
        EXPECT_LE(at, after);
    }
}

}  // namespace
}  // namespace orilo::conversation
