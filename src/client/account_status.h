#pragma once

// The account state and plan usage as the client's status command reports them.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/date_time.h"
#include "runtime/result.h"

namespace orilo::client {

struct UsageReport {
    std::string peak_message;
    std::uint64_t input = 0;
    std::uint64_t cached_input = 0;
    std::uint64_t output = 0;
    std::uint32_t window_pct = 0;
    std::uint32_t week_pct = 0;
    std::uint32_t month_pct = 0;
    std::optional<UtcInstant> window_resets_at;
    std::optional<UtcInstant> week_resets_at;
    std::optional<UtcInstant> month_resets_at;
    std::optional<UtcInstant> paused_until;
    bool has_tokens = false;
    bool paused = false;
    friend bool operator==(const UsageReport&, const UsageReport&) = default;
};

struct AccountStatus {
    std::string email;
    std::string plan;
    std::string message;
    std::string orilo_url;
    std::optional<UsageReport> usage;
    bool logged_in = false;
    friend bool operator==(const AccountStatus&, const AccountStatus&) = default;
};

// The failure of the status and sign-out commands.
struct AccountError {
    enum class Kind { TooOld, Message };
    Kind kind = Kind::TooOld;
    std::string message;  // only for Message

    static AccountError too_old() { return {Kind::TooOld, {}}; }
    static AccountError with_message(std::string text) { return {Kind::Message, std::move(text)}; }
    // What the user sees: the too-old text translated now, or the message.
    std::string text() const;
    friend bool operator==(const AccountError&, const AccountError&) = default;
};

// The translated too-old text.
std::string too_old_text();

// The event objects of a finished command's output, or why there are none.
Result<std::vector<nlohmann::json>, AccountError> read_event_lines(std::string_view out,
                                                                   std::string_view err);

AccountStatus account_status_from_events(const std::vector<nlohmann::json>& events);

std::optional<UsageReport> usage_report_from_event(const nlohmann::json& event);

}  // namespace orilo::client
