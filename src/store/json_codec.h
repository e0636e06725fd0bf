#pragma once

// The JSON form of state.json and of the transcript files: pretty-printed writers (two
// spaces, members in declaration order) and strict readers that refuse a whole file on the
// first fault.

#include <string>
#include <string_view>

#include "runtime/result.h"
#include "store/records.h"
#include "store/transcript.h"

namespace orilo {

struct ReadError {
    std::string message;
};

std::string encode_state(const AppData& data);
Result<AppData, ReadError> decode_state(std::string_view bytes);
// The settings object of state.json alone.
Result<Settings, ReadError> decode_settings(std::string_view bytes);

std::string encode_transcript(const Transcript& transcript);
Result<Transcript, ReadError> decode_transcript(std::string_view bytes);

}  // namespace orilo
