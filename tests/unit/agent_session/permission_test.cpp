/*
 * Covers both ends of a permission exchange: reading the agent's request into plain fields, and
 * turning the user's decision into the reply. Neither end rejects malformed JSON; each falls back
 * to a default, so every case here still yields a complete value.
 */
#include "acp/permission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orilo::acp {
namespace {

using nlohmann::json;

// The expected reply for a chosen option. A cancelled one has the same outer shape but carries no
// optionId.
json selected(const std::string& id) {
    return {{"outcome", {{"optionId", id}, {"outcome", "selected"}}}};
}

TEST(PermissionResult, PicksTheOptionOfTheWantedKind) {
    const json offered = json::parse(R"([
        {"kind": "allow_always", "optionId": "always"},
        {"kind": "allow_once", "optionId": "once"},
        {"kind": "reject_once", "optionId": "no"}
    ])");
    const json cancelled = {{"outcome", {{"outcome", "cancelled"}}}};
    struct Case {
        PermissionDecision decision;
        json options;
        json expected;
    };
    // A decision outside the enum, such as 7, is answered as cancelled. Where the first option of
    // the kind has no usable id, the reply uses a fixed id with a hyphen, "allow-once", while the
    // kind itself has an underscore; "later" is therefore passed over.
    const std::vector<Case> cases = {
        {PermissionDecision::Allow, offered, selected("once")},
        {PermissionDecision::Reject, offered, selected("no")},
        {PermissionDecision::Cancelled, offered, cancelled},
        {static_cast<PermissionDecision>(7), offered, cancelled},
        // The first option of the kind counts, even without a usable id.
        {PermissionDecision::Allow,
         json::parse(R"([{"kind": "allow_once"}, {"kind": "allow_once", "optionId": "later"}])"),
         selected("allow-once")},
        {PermissionDecision::Allow, json::parse(R"([{"kind": "allow_once", "optionId": 3}])"),
         selected("allow-once")},
        {PermissionDecision::Allow, json::parse(R"({"kind": "allow_once", "optionId": "x"})"),
         selected("allow-once")},
        {PermissionDecision::Reject, json::parse(R"(["reject_once", {"kind": "reject_always"}])"),
         selected("reject-once")},
        {PermissionDecision::Reject, json(), selected("reject-once")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(permission_result(c.decision, c.options), c.expected) << c.options.dump();
    }
}

TEST(ReadPermissionRequest, TakesWhatItCan) {
    const auto full = read_permission_request(
        json("req-1"), json::parse(R"({"toolCall": {"toolCallId": "t1", "title": "Run ls",
                                      "rawInput": {"command": "ls"}},
                                      "options": [{"kind": "allow_once"}]})"));
    EXPECT_EQ(full.request_id, json("req-1"));
    EXPECT_EQ(full.tool_call_id, "t1");
    EXPECT_EQ(full.title, "Run ls");
    EXPECT_EQ(full.raw_input, json::parse(R"({"command": "ls"})"));
    EXPECT_EQ(full.options, json::parse(R"([{"kind": "allow_once"}])"));

    // Wrong types fall back field by field: the number 5 and the null title read as empty strings
    // and the absent rawInput as null, while options is handed on as it came, even as an object.
    const auto odd = read_permission_request(
        json(4), json::parse(R"({"toolCall": {"toolCallId": 5, "title": null}, "options": {}})"));
    EXPECT_EQ(odd.tool_call_id, "");
    EXPECT_EQ(odd.title, "");
    EXPECT_TRUE(odd.raw_input.is_null());
    EXPECT_EQ(odd.options, json::object());

    const auto bare = read_permission_request(json(4), json::object());
    EXPECT_TRUE(bare.raw_input.is_null());
    EXPECT_TRUE(bare.options.is_null());
}

}  // namespace
}  // namespace orilo::acp
