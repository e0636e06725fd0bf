#pragma once

// Applying the agent's session updates to a conversation's transcript.

#include "acp/session_update.h"
#include "conversation/transcript_updates.h"

namespace orilo::conversation {

ItemChange apply_session_update(Transcript& transcript, TurnState& turn,
                                const acp::SessionUpdate& update,
                                const Clock& now = system_clock());

}  // namespace orilo::conversation
