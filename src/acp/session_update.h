#pragma once

// The agent's notifications about a session, parsed into SessionUpdate.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "acp/wire_json.h"

namespace orilo::acp {

struct SessionUpdate {
    struct AssistantDelta {
        std::string text;  // never empty
        bool reasoning = false;
    };
    struct MessageChunk {
        std::string text;
    };
    struct ToolCall {
        std::string tool_call_id;
        std::string title;
        json raw_input;
    };
    struct ToolCallRunning {
        std::string tool_call_id;
    };
    struct ToolCallFinished {
        std::string tool_call_id;
        bool failed = false;
        std::string output;
    };
    struct Retrying {};
    struct ToolOutput {
        std::string call_id;  // never empty
        std::string text;
    };
    struct JobEnded {
        std::string call_id;  // never empty
        std::string job_id;   // never empty
        std::string status;
        std::string detail;
    };
    struct JobStarted {
        std::string call_id;  // never empty
        std::string job_id;   // never empty
        std::string label;
    };

    std::variant<AssistantDelta, MessageChunk, ToolCall, ToolCallRunning, ToolCallFinished,
                 Retrying, ToolOutput, JobEnded, JobStarted>
        value;
};

struct ParsedNotification {
    std::string session_id;  // empty when the notification names none
    SessionUpdate update;
};

// Nothing for methods other than the six known ones and for params that do
// not fit them.
std::optional<ParsedNotification> parse_notification(std::string_view method, const json& params);

// The texts of a tool call update's "content" array, joined with line feeds.
std::string content_text(const json* content);

}  // namespace orilo::acp
