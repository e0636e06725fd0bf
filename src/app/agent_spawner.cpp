/*
 * Binds session starting to one runtime.
 */
#include "app/agent_spawner.h"

#include "acp/agent_session.h"

namespace orilo::app {

AgentSpawner runtime_agent_spawner(WorkerRuntime& runtime) {
    // Held by reference: the runtime must outlive every copy of the spawner.
    return [&runtime](acp::SessionStart start, acp::AgentEventSink sink) {
        return acp::spawn_agent_session(runtime, std::move(start), std::move(sink));
    };
}

}  // namespace orilo::app
