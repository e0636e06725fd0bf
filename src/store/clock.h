#pragma once

// The real-time clock and the random source, passed in where they are used so that tests
// can fix them.

#include <cstdint>
#include <functional>
#include <span>

#include "store/records.h"

namespace orilo {

// Milliseconds since the Unix epoch; 0 for a clock set before it.
using Clock = std::function<TimeStamp()>;
// Fills the bytes; on failure the bytes not yet filled stay as they are.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;

TimeStamp unix_ms_now();
void system_random_bytes(std::span<std::uint8_t> bytes);

inline Clock system_clock() {
    return &unix_ms_now;
}
inline RandomSource system_random() {
    return &system_random_bytes;
}

}  // namespace orilo
