#pragma once

// The controller's end of one agent session.

#include <memory>
#include <string>
#include <unordered_map>

#include "acp/agent_session.h"
#include "acp/wire_json.h"

namespace orilo::app {

// A permission request waiting for the user, as it came with the request.
struct AgentPendingPermission {
    acp::json request_id;
    acp::json options;
};

// Dropping the handle ends the session.
struct AgentHandle {
    acp::AgentCommandSender commands;
    // By tool call id.
    std::unordered_map<std::string, AgentPendingPermission> pending;
    // Names this session among the conversation's sessions; its sink carries the same one.
    std::shared_ptr<const int> session;
    // The session has reported its start: a prompt sent since is the agent's to cancel.
    bool started = false;
};

}  // namespace orilo::app
