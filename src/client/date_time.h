#pragma once

// RFC 3339 date-times with an offset, as the client reports reset times.

#include <chrono>
#include <optional>
#include <string_view>

namespace orilo::client {

using UtcInstant = std::chrono::sys_time<std::chrono::milliseconds>;

// "2026-03-01T10:00:00+02:00" and the like; "t" or a space may stand for "T".
// Absent without an offset or when any field is out of range.
std::optional<UtcInstant> parse_rfc3339(std::string_view text);

}  // namespace orilo::client
