#pragma once

// Closing what a turn left open when its session is dropped without the turn's end: the same
// marks the transcript gets when it is loaded after a restart.

#include <vector>

#include "conversation/transcript_updates.h"
#include "store/transcript.h"

namespace orilo::app {

// Pending and running tools become failed, pending approvals expired; one change per item.
std::vector<conversation::ItemChange> abandon_in_flight(Transcript& transcript);

}  // namespace orilo::app
