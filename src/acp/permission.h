#pragma once

// The agent's permission requests and the answers sent back for them.

#include "acp/agent_types.h"
#include "acp/wire_json.h"

namespace orilo::acp {

inline constexpr std::string_view kPermissionMethod = "session/request_permission";

// The event for a session/request_permission request with this id and params.
AgentEvent::PermissionRequested read_permission_request(const json& id, const json& params);

// The result of the answer: the option of the wanted kind among `options`, or
// the fallback id; or "cancelled".
json permission_result(PermissionDecision decision, const json& options);

}  // namespace orilo::acp
