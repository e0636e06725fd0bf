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

// The key of a request among those waiting: its JSON-RPC id as compact JSON, so that the
// number 7 and the string "7" stay two requests.
inline std::string request_key(const acp::json& request_id) {
    return request_id.dump();
}

// Dropping the handle ends the session.
struct AgentHandle {
    acp::AgentCommandSender commands;
    // By request_key. Several requests may name the same tool call; each waits for its own
    // answer.
    std::unordered_map<std::string, AgentPendingPermission> pending;
    // Names this session among the conversation's sessions; its sink carries the same one.
    std::shared_ptr<const int> session;
    // The session has reported its start: a prompt sent since is the agent's to cancel.
    bool started = false;
};

}  // namespace orilo::app
