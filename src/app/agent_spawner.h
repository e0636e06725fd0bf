#pragma once

// How the controller starts an agent session. The program starts real sessions on the
// runtime; controller tests put in one that records the commands and feeds events.

#include <functional>

#include "acp/agent_types.h"

namespace orilo {
class WorkerRuntime;
template <typename T>
class ChannelSender;
}  // namespace orilo

namespace orilo::app {

// Gives the session's command sender (acp::AgentCommandSender), named here without the
// channel so that the controller's header needs no Asio.
using AgentSpawner = std::function<ChannelSender<acp::AgentCommand>(acp::SessionStart start,
                                                                    acp::AgentEventSink sink)>;

AgentSpawner runtime_agent_spawner(WorkerRuntime& runtime);

}  // namespace orilo::app
