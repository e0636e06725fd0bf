#pragma once

// The two clocks of the account and usage operations, passed in so that tests can set them.

#include <chrono>
#include <functional>

#include "client/date_time.h"

namespace orilo::app {

using MonotonicInstant = std::chrono::steady_clock::time_point;
using MonotonicClock = std::function<MonotonicInstant()>;
using UtcClock = std::function<client::UtcInstant()>;

inline client::UtcInstant utc_now() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now());
}

}  // namespace orilo::app
