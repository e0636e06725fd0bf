#pragma once

// One agent session: the terminal client started with "acp" in the working
// folder, an agent protocol session opened or resumed in it, and a task that
// turns commands into protocol messages and the agent's messages into events.

#include <string>

#include "acp/agent_types.h"
#include "acp/wire_json.h"
#include "runtime/channel.h"
#include "runtime/worker_runtime.h"

namespace orilo::acp {

using AgentCommandSender = ChannelSender<AgentCommand>;

// Starts the session task and returns its command sender; dropping every copy
// of it (or sending Shutdown) ends the session. Never fails: failures come as
// events through `sink`.
//
// Events come in this order: SessionStarted first, or one StartFailed and
// nothing else; what the agent sent before answering a prompt before that
// prompt's TurnEnded; ProcessExited last when the child ended by itself, or
// when its output could not be read any more (a line not UTF-8 or past the cap).
// JobKillFailed may come at any time after SessionStarted. A session ended by
// Shutdown during its start or setup reports nothing. Until the session has
// ended, the runtime's wait_for_holds waits for it.
AgentCommandSender spawn_agent_session(WorkerRuntime& runtime, SessionStart start,
                                       AgentEventSink sink, SessionTimings timings = {});

}  // namespace orilo::acp
