/*
 * Formats a millisecond instant as a short local label, comparing its calendar date with that of
 * the current time.
 */
#include "view/time_label.h"

#include <ctime>

#include "store/clock.h"

namespace orilo::view {
namespace {

bool local_time(TimeStamp ms, std::tm& out) {
    const auto signed_ms = static_cast<std::int64_t>(ms);
    // Division truncates towards zero, so -1 ms would give second 0; the step below makes it -1.
    std::int64_t seconds = signed_ms / 1000;
    if (signed_ms % 1000 < 0)
        --seconds;
    const auto t = static_cast<std::time_t>(seconds);
    return localtime_r(&t, &out) != nullptr;
}

std::string format(const std::tm& tm, const char* pattern) {
    char buffer[32];
    const std::size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
    return std::string(buffer, n);
}

}  // namespace

std::string time_label(TimeStamp at, TimeStamp now) {
    if (at == 0)
        return {};
    std::tm when{};
    std::tm today{};
    if (!local_time(at, when))
        return {};
    if (!local_time(now, today))
        today = {};
    // The day of the year repeats, so the year must match too.
    if (when.tm_year == today.tm_year && when.tm_yday == today.tm_yday)
        return format(when, "%H:%M");
    return format(when, "%d/%m %H:%M");
}

TimeStamp now_ms() {
    return unix_ms_now();
}

}  // namespace orilo::view
