#pragma once

// The time shown beside a message: "14:05" today, "31/12 23:59" on any other day.

#include <cstdint>
#include <string>

#include "store/records.h"

namespace orilo::view {

// Both instants are taken in the local time zone (TZ). 0, and a time whose date cannot be
// represented, give "".
std::string time_label(TimeStamp at, TimeStamp now);

// The real-time clock in Unix milliseconds.
TimeStamp now_ms();

}  // namespace orilo::view
