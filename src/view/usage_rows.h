#pragma once

// What the plan-usage panel shows: the three meters, when each renews, and how old the
// figures are.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/account_status.h"
#include "client/date_time.h"

namespace orilo::view {

struct UsageRow {
    bool active = false;
    std::string left;
    int percent = 0;
    std::string resets;
    std::string title;
    std::string used;

    friend bool operator==(const UsageRow&, const UsageRow&) = default;
};

// One meter; the English title is translated here, the percentage is held to 0..100.
UsageRow usage_row(std::string_view title, std::uint32_t percent,
                   const std::optional<client::UtcInstant>& resets_at, bool active,
                   client::UtcInstant now);

// The 5-hour window, the week and the month, in that order.
std::array<UsageRow, 3> usage_rows(const client::UsageReport& report, client::UtcInstant now);

// "Renews today at 09:05", "Renews tomorrow at 00:15" or "Renews on 3 Mar", from the dates
// of both instants in the local time zone (TZ).
std::string renewal_text(client::UtcInstant reset, client::UtcInstant now);

// "Updated just now" up to 9 s, then seconds up to 59, then whole minutes.
std::string usage_age_text(std::chrono::seconds age);

// Whole seconds from `since` to `now`; 0 when the clock reads earlier.
std::chrono::seconds whole_seconds_since(std::chrono::steady_clock::time_point since,
                                         std::chrono::steady_clock::time_point now);

}  // namespace orilo::view
