#pragma once

// The open transcripts and the saves, as the controllers reach them: the app keeps them, and a
// test may keep them in memory.

#include <string_view>

#include "store/transcript.h"

namespace orilo::app {

class Transcripts {
  public:
    virtual ~Transcripts() = default;

    // A conversation's transcript, opened from its file when it is not open.
    virtual Transcript& transcript(std::string_view id) = 0;
    // The transcript when it is open, else null.
    virtual Transcript* open_transcript(std::string_view id) = 0;
    // Finishes, saves and drops an open transcript.
    virtual void close_transcript(std::string_view id) = 0;
    // A deleted conversation's transcript is neither kept nor saved again.
    virtual void forget_transcript(std::string_view id) = 0;

    virtual void save_state() = 0;
    virtual void save_transcript(std::string_view id) = 0;
    // The state, and the conversation's transcript unless the id is empty, saved while the
    // window draws.
    virtual void save_without_waiting(std::string_view id) = 0;
};

}  // namespace orilo::app
