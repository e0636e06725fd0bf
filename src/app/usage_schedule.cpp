/*
 * Answers from the instants passed in whether a refresh is due; no clock is read and no state kept
 * here.
 */
#include "app/usage_schedule.h"

namespace orilo::app {
namespace {

bool at_least(MonotonicInstant since, MonotonicInstant now, std::chrono::seconds age) {
    // The age is floored to whole seconds, so 29.9 s counts as 29 and misses a limit of 30. A
    // `since` later than `now` is never old enough.
    return now >= since && std::chrono::floor<std::chrono::seconds>(now - since) >= age;
}

}  // namespace

bool panel_refresh_due(bool panel_shown, std::optional<MonotonicInstant> report_at,
                       std::optional<MonotonicInstant> last_attempt, MonotonicInstant now) {
    if (!panel_shown || !report_at)
        return false;
    if (!at_least(*report_at, now, panel_refresh_interval))
        return false;
    return !last_attempt || at_least(*last_attempt, now, panel_refresh_interval);
}

bool opened_refresh_due(std::optional<MonotonicInstant> report_at, MonotonicInstant now) {
    if (!report_at)
        return true;
    // Strict and unrounded: exactly 5 s is not yet due.
    return now > *report_at && now - *report_at > opened_refresh_age;
}

}  // namespace orilo::app
