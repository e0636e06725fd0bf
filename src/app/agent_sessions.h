#pragma once

// The turns' running agent sessions by conversation, and how they start new ones.

#include <functional>
#include <map>
#include <string>

#include "app/agent_handle.h"
#include "app/agent_spawner.h"

namespace orilo::app {

struct AgentSessions {
    std::map<std::string, AgentHandle, std::less<>> handles;
    // Sessions start through the runtime unless a test puts in its own spawner.
    AgentSpawner spawner;
};

}  // namespace orilo::app
