/*
 * Turns the output of a finished client run, one JSON object per line, into an account status or
 * an error for the user. read_event_lines parses standard output and rejects all of it at the
 * first bad line, with standard error helping to choose the failure. account_status_from_events
 * then folds the events in order into one status, so a later event overwrites the fields that an
 * earlier one set. The member readers turn a missing or wrongly typed member into an empty, false
 * or absent value, so such a member never fails the run.
 */
#include "client/account_status.h"

#include <algorithm>

#include "i18n/tr.h"
#include "store/shown_text.h"
#include "store/text.h"

using nlohmann::json;

namespace orilo::client {
namespace {

bool is_blank(std::string_view line) {
    return text::trim(line).empty();
}

// One line as an event object: a JSON object with a member "event".
std::optional<json> parse_event_line(std::string_view line) {
    // A byte-order mark is no JSON white space.
    if (line.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // turns away.
    auto value = json::parse(line, nullptr, false);
    if (value.is_discarded() || !value.is_object() || !value.contains("event")) {
        return std::nullopt;
    }
    return value;
}

// Only the first non-blank line of standard error counts. It is shown to the user only if standard
// output was completely empty and the line does not mention "--json"; every other case, two empty
// streams included, means too old. In English, an empty output with the error " no network " gives
// "orilo code failed: no network".
AccountError failure_from(std::string_view out, std::string_view err) {
    // Its line is shown to the user: no terminal escapes, no controls.
    auto err_text = text::client_text(err);
    for (auto line : text::split_lines(err_text)) {
        auto trimmed = text::trim(line);
        if (trimmed.empty())
            continue;
        if (trimmed.find("--json") != std::string_view::npos || !out.empty()) {
            return AccountError::too_old();
        }
        return AccountError::with_message(
            i18n::trf(i18n::tr(i18n::current_language(), "orilo code failed: {}"), trimmed));
    }
    return AccountError::too_old();
}

std::string text_member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

// A message of the client for a status line: without terminal escapes and controls.
std::string message_member(const json& object, const char* name) {
    return text::client_text(text_member(object, name));
}

bool bool_member(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Negative, fractional and text values are absent, not zero, so callers can tell a missing count
// from a count of 0.
std::optional<std::uint64_t> count_member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end())
        return std::nullopt;
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>();
    // "-0" reads as a signed zero.
    if (it->is_number_integer() && it->get<std::int64_t>() == 0)
        return 0;
    return std::nullopt;
}

// The limit is applied before narrowing to 32 bits: 4294967297 gives 100, where a bare cast would
// wrap to 1.
std::uint32_t percent(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 100));
}

std::optional<UtcInstant> instant_member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return parse_rfc3339(it->get_ref<const std::string&>());
}

}  // namespace

std::string too_old_text() {
    return i18n::tr(i18n::current_language(), i18n::too_old_text());
}

std::string AccountError::text() const {
    return kind == Kind::TooOld ? too_old_text() : message;
}

Result<std::vector<json>, AccountError> read_event_lines(std::string_view out,
                                                         std::string_view err) {
    auto out_text = text::to_text_lossy(out);
    std::vector<json> events;
    for (auto line : text::split_lines(out_text)) {
        if (is_blank(line))
            continue;
        auto event = parse_event_line(line);
        // Events already collected are dropped too. A bad line means that standard output was not
        // empty, so the failure from here is the too-old one whatever standard error says.
        if (!event)
            return fail(failure_from(out, err));
        events.push_back(std::move(*event));
    }
    // Reached with empty or blank output; only the truly empty one lets the line from standard
    // error through.
    if (events.empty())
        return fail(failure_from(out, err));
    return events;
}

// The month's percentage decides whether there is a report at all; the other two fall back to 0.
// For example, month_pct 130 with week_pct -5 gives month 100, week 0 and window 0.
std::optional<UsageReport> usage_report_from_event(const json& event) {
    auto month = count_member(event, "month_pct");
    if (!month)
        return std::nullopt;
    UsageReport report;
    report.month_pct = percent(*month);
    report.window_pct = percent(count_member(event, "window_pct").value_or(0));
    report.week_pct = percent(count_member(event, "week_pct").value_or(0));
    report.window_resets_at = instant_member(event, "window_resets_at");
    report.week_resets_at = instant_member(event, "week_resets_at");
    report.month_resets_at = instant_member(event, "month_resets_at");
    if (auto tokens = event.find("month_tokens"); tokens != event.end() && tokens->is_object()) {
        // Set even when the three counts are missing or 0, so that a zero count differs from no
        // token data.
        report.has_tokens = true;
        report.input = count_member(*tokens, "input").value_or(0);
        report.cached_input = count_member(*tokens, "cached_input").value_or(0);
        report.output = count_member(*tokens, "output").value_or(0);
    }
    report.paused = bool_member(event, "paused");
    report.paused_until = instant_member(event, "paused_until");
    report.peak_message = message_member(event, "peak_message");
    return report;
}

AccountStatus account_status_from_events(const std::vector<json>& events) {
    AccountStatus status;
    for (const auto& event : events) {
        auto kind = event.find("event");
        // parse_event_line checks only that "event" is present, so {"event": 5} gets this far and
        // is skipped, as are unknown names below.
        if (kind == event.end() || !kind->is_string())
            continue;
        const auto& name = kind->get_ref<const std::string&>();
        if (name == "session") {
            status.logged_in = bool_member(event, "logged_in");
            status.email = text_member(event, "email");
            status.orilo_url = text_member(event, "orilo_url");
        } else if (name == "status") {
            status.plan = text_member(event, "plan");
            status.message = message_member(event, "message");
            // A status event without a usable month_pct clears the usage of an earlier one.
            status.usage = usage_report_from_event(event);
        } else if (name == "error") {
            // Only the message changes: plan, usage and session fields from earlier events stay.
            status.message = message_member(event, "message");
        }
    }
    return status;
}

}  // namespace orilo::client
