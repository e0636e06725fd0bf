#pragma once

// Applying the agent's session updates to a conversation's transcript.

#include "acp/session_update.h"
#include "conversation/transcript_updates.h"

namespace orilo::conversation {

ItemChange apply_session_update(Transcript& transcript, TurnState& turn,
                                const acp::SessionUpdate& update,
                                const Clock& now = system_clock());

// A background job outlives its turn: its output and its end reach its tool item, the latest
// with the call id, whenever they come. Other updates change nothing here.
ItemChange apply_job_update(Transcript& transcript, const acp::SessionUpdate& update);

// The tool call an update names; empty for those that name none.
std::string_view update_call_id(const acp::SessionUpdate& update);

}  // namespace orilo::conversation
