/*
 * Turns a notification's method name and JSON params into one typed SessionUpdate, paired with the
 * session it belongs to. parse_notification picks one of two parsers by method: "session/update"
 * carries its kind inside the params, while for "orilo/" methods the name itself is the kind. Both
 * read fields through small lookup helpers that test types first, so a missing or wrongly typed
 * field becomes an empty value or rejects the notification instead of throwing. No state is kept
 * between calls.
 */
#include "acp/session_update.h"

namespace orilo::acp {

namespace {

// A member that is present and a JSON string; anything else counts as missing.
const std::string* string_member(const json& object, std::string_view name) {
    // find on a non-object would give end() anyway, but this test lets callers pass any JSON
    // value, including arrays and null.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return nullptr;
    // The pointer refers into `object`, so it is valid only while that JSON value lives unchanged;
    // callers copy the string into the update.
    return &it->get_ref<const std::string&>();
}

std::string string_or_empty(const json& object, std::string_view name) {
    const std::string* s = string_member(object, name);
    return s ? *s : std::string();
}

// For fields that must hold something: an empty string is treated like a missing one.
const std::string* non_empty_string(const json& object, std::string_view name) {
    const std::string* s = string_member(object, name);
    return s && !s->empty() ? s : nullptr;
}

// Unlike string_member this accepts a value of any type, so a member that is present but null
// gives a pointer to a JSON null, not nullptr.
const json* member(const json& object, std::string_view name) {
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

std::optional<SessionUpdate> session_update(const json& params) {
    const json* update = member(params, "update");
    if (!update || !update->is_object() || update->empty())
        return std::nullopt;
    const std::string* kind = string_member(*update, "sessionUpdate");
    if (!kind)
        return std::nullopt;

    if (*kind == "agent_message_chunk") {
        // A chunk without usable text still counts as an update, with empty text; it is not
        // rejected as an assistant delta would be.
        const json* content = member(*update, "content");
        return SessionUpdate{
            SessionUpdate::MessageChunk{content ? string_or_empty(*content, "text") : ""}};
    }
    if (*kind == "tool_call") {
        const json* raw = member(*update, "rawInput");
        // The raw input is copied whole, whatever its type; when absent it becomes JSON null, so
        // consumers cannot tell the two apart.
        return SessionUpdate{SessionUpdate::ToolCall{string_or_empty(*update, "toolCallId"),
                                                     string_or_empty(*update, "title"),
                                                     raw ? *raw : json(nullptr)}};
    }
    if (*kind == "tool_call_update") {
        const std::string* status = string_member(*update, "status");
        if (!status)
            return std::nullopt;
        std::string id = string_or_empty(*update, "toolCallId");
        if (*status == "in_progress")
            return SessionUpdate{SessionUpdate::ToolCallRunning{std::move(id)}};
        // Both final statuses share one type and differ only in the flag: "failed" gives failed =
        // true, "completed" gives false, and either may carry output.
        if (*status == "completed" || *status == "failed") {
            return SessionUpdate{SessionUpdate::ToolCallFinished{
                std::move(id), *status == "failed", content_text(member(*update, "content"))}};
        }
    }
    // Reached for unknown kinds and for a tool_call_update whose status is none of the three
    // above.
    return std::nullopt;
}

std::optional<SessionUpdate> orilo_update(std::string_view method, const json& params) {
    // Tested before the params are looked at, since this update carries no data: it is accepted
    // even when the params are null or an array.
    if (method == "orilo/retrying")
        return SessionUpdate{SessionUpdate::Retrying{}};
    if (!params.is_object())
        return std::nullopt;
    if (method == "orilo/assistant-delta") {
        const std::string* text = non_empty_string(params, "text");
        if (!text)
            return std::nullopt;
        const std::string* kind = string_member(params, "kind");
        return SessionUpdate{SessionUpdate::AssistantDelta{*text, kind && *kind == "reasoning"}};
    }
    if (method == "orilo/tool-output") {
        const std::string* call = non_empty_string(params, "callId");
        // Only the call id must be non-empty; output with empty text passes, output without a text
        // string does not.
        const std::string* text = string_member(params, "text");
        if (!call || !text)
            return std::nullopt;
        return SessionUpdate{SessionUpdate::ToolOutput{*call, *text}};
    }
    if (method == "orilo/tool-job-start" || method == "orilo/tool-job-end") {
        const std::string* call = non_empty_string(params, "callId");
        const std::string* job = non_empty_string(params, "jobId");
        if (!call || !job)
            return std::nullopt;
        if (method == "orilo/tool-job-start")
            return SessionUpdate{
                SessionUpdate::JobStarted{*call, *job, string_or_empty(params, "label")}};
        return SessionUpdate{SessionUpdate::JobEnded{*call, *job, string_or_empty(params, "status"),
                                                     string_or_empty(params, "detail")}};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ParsedNotification> parse_notification(std::string_view method, const json& params) {
    std::optional<SessionUpdate> update;
    if (method == "session/update") {
        if (!params.is_object())
            return std::nullopt;
        update = session_update(params);
    } else if (method.starts_with("orilo/")) {
        update = orilo_update(method, params);
    }
    if (!update)
        return std::nullopt;
    // For "orilo/retrying" the params may not be an object; string_or_empty then yields an empty
    // session id.
    return ParsedNotification{string_or_empty(params, "sessionId"), std::move(*update)};
}

std::string content_text(const json* content) {
    std::string text;
    if (!content || !content->is_array())
        return text;
    bool first = true;
    // Elements without a nested content object or with empty text are skipped and leave no blank
    // line: texts "a", "" and "b" give "a\nb".
    for (const json& element : *content) {
        const json* inner = member(element, "content");
        if (!inner)
            continue;
        const std::string* piece = non_empty_string(*inner, "text");
        if (!piece)
            continue;
        if (!first)
            text += '\n';
        text += *piece;
        first = false;
    }
    return text;
}

}  // namespace orilo::acp
