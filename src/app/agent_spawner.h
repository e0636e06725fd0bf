#pragma once

// How the controller starts an agent session. The program starts real sessions on the
// runtime; controller tests put in one that records the commands and feeds events.

#include <functional>

#include "acp/agent_session.h"
#include "acp/agent_types.h"
#include "runtime/worker_runtime.h"

namespace orilo::app {

using AgentSpawner =
    std::function<acp::AgentCommandSender(acp::SessionStart start, acp::AgentEventSink sink)>;

inline AgentSpawner runtime_agent_spawner(WorkerRuntime& runtime) {
    return [&runtime](acp::SessionStart start, acp::AgentEventSink sink) {
        return acp::spawn_agent_session(runtime, std::move(start), std::move(sink));
    };
}

}  // namespace orilo::app
