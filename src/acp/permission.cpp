/*
 * Translates permission requests from JSON into events, and decisions back into JSON results.
 * Reading is lenient: a member that is missing or of the wrong type leaves its field empty or
 * null, and the event is still made.
 */
#include "acp/permission.h"

#include <string>
#include <string_view>

namespace orilo::acp {
namespace {

std::string text_member(const json& object, std::string_view name) {
    auto member = object.find(name);
    if (member != object.end() && member->is_string())
        return member->get<std::string>();
    return {};
}

json member_or_null(const json& object, std::string_view name) {
    auto member = object.find(name);
    return member != object.end() ? *member : json();
}

// The first option of the wanted kind decides. With kind "allow_once" and an option whose optionId
// is "a1", the result is "a1"; if that optionId is missing or not a string, the fallback is
// returned and later options are not tried.
std::string chosen_option(const json& options, std::string_view kind, std::string fallback) {
    if (!options.is_array())
        return fallback;
    for (const json& option : options) {
        if (!option.is_object())
            continue;
        auto found = option.find("kind");
        if (found == option.end() || !found->is_string() || *found != kind)
            continue;
        auto id = option.find("optionId");
        return id != option.end() && id->is_string() ? id->get<std::string>() : fallback;
    }
    return fallback;
}

json selected(std::string option_id) {
    return {{"outcome", {{"optionId", std::move(option_id)}, {"outcome", "selected"}}}};
}

}  // namespace

AgentEvent::PermissionRequested read_permission_request(const json& id, const json& params) {
    AgentEvent::PermissionRequested event;
    // Set before params is looked at, so even a malformed request yields an event that can be
    // answered.
    event.request_id = id;
    if (params.is_object()) {
        const json tool_call = member_or_null(params, "toolCall");
        if (tool_call.is_object()) {
            event.tool_call_id = text_member(tool_call, "toolCallId");
            event.title = text_member(tool_call, "title");
            event.raw_input = member_or_null(tool_call, "rawInput");
        }
        event.options = member_or_null(params, "options");
    }
    return event;
}

json permission_result(PermissionDecision decision, const json& options) {
    switch (decision) {
        case PermissionDecision::Allow:
            return selected(chosen_option(options, "allow_once", "allow-once"));
        case PermissionDecision::Reject:
            return selected(chosen_option(options, "reject_once", "reject-once"));
        // Takes Cancelled and any value outside the enumerators, so an unexpected decision never
        // selects an option.
        default:
            return {{"outcome", {{"outcome", "cancelled"}}}};
    }
}

}  // namespace orilo::acp
