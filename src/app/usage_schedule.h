#pragma once

// When the plan usage is fetched again without being asked.

#include <chrono>
#include <optional>

#include "app/clocks.h"

namespace orilo::app {

// The shown panel refreshes a report this old, and tries again no sooner than this after
// its last attempt, so a refresh that keeps failing does not restart every second.
inline constexpr std::chrono::seconds panel_refresh_interval{30};
// Opening the panel refreshes a report older than this.
inline constexpr std::chrono::seconds opened_refresh_age{5};

bool panel_refresh_due(bool panel_shown, std::optional<MonotonicInstant> report_at,
                       std::optional<MonotonicInstant> last_attempt, MonotonicInstant now);

bool opened_refresh_due(std::optional<MonotonicInstant> report_at, MonotonicInstant now);

}  // namespace orilo::app
