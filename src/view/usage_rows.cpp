/*
 * Builds the texts and figures of the usage meters in the current language. usage_rows hands each
 * meter's untranslated title to usage_row, which caps the percentage and asks renewal_text for the
 * reset time. The age of the figures is separate: whole_seconds_since gives it in the unit
 * usage_age_text takes.
 */
#include "view/usage_rows.h"

#include <algorithm>
#include <ctime>

#include "client/usage_text.h"
#include "i18n/tr.h"

namespace orilo::view {
namespace {

using i18n::tr;
using i18n::trf;

// renewal_text indexes this by tm_mon, which counts from 0, so January must stay first.
constexpr std::array<std::string_view, 12> kMonths{
    i18n::tr_noop("Jan"), i18n::tr_noop("Feb"), i18n::tr_noop("Mar"), i18n::tr_noop("Apr"),
    i18n::tr_noop("May"), i18n::tr_noop("Jun"), i18n::tr_noop("Jul"), i18n::tr_noop("Aug"),
    i18n::tr_noop("Sep"), i18n::tr_noop("Oct"), i18n::tr_noop("Nov"), i18n::tr_noop("Dec"),
};

std::optional<std::tm> local_time(client::UtcInstant instant) {
    // Whole seconds, rounded down also before the epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant.time_since_epoch());
    const auto t = static_cast<std::time_t>(seconds.count());
    std::tm out{};
    if (localtime_r(&t, &out) == nullptr)
        return std::nullopt;
    return out;
}

// A day number makes subtraction count calendar days across month ends: 1 February minus 31
// January is 1. tm_year counts from 1900 and tm_mon from 0, hence the offsets.
std::chrono::sys_days local_date(const std::tm& tm) {
    using namespace std::chrono;
    return sys_days(year(tm.tm_year + 1900) / month(static_cast<unsigned>(tm.tm_mon + 1)) /
                    day(static_cast<unsigned>(tm.tm_mday)));
}

std::string two_digits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

UsageRow usage_row(std::string_view title, std::uint32_t percent,
                   const std::optional<client::UtcInstant>& resets_at, bool active,
                   client::UtcInstant now) {
    const auto language = i18n::current_language();
    // The number and both texts come from the same capped value, so a reported 130 shows as 100
    // throughout.
    const std::uint32_t held = std::min<std::uint32_t>(percent, 100);
    const client::UsagePercentText texts = client::usage_percent_text(held);
    UsageRow row;
    row.active = active;
    row.left = texts.left;
    row.percent = static_cast<int>(held);
    // An inactive meter ignores any reset time; an active one without a reset time leaves the text
    // empty.
    if (!active)
        row.resets = tr(language, "Opens with your next request");
    else if (resets_at)
        row.resets = renewal_text(*resets_at, now);
    row.title = tr(language, title);
    row.used = texts.used;
    return row;
}

std::array<UsageRow, 3> usage_rows(const client::UsageReport& report, client::UtcInstant now) {
    // The window counts as active once it has any use or a reset time; the week and month are
    // always active.
    const bool window_active = report.window_pct != 0 || report.window_resets_at.has_value();
    return {
        usage_row(i18n::tr_noop("5-HOUR WINDOW"), report.window_pct, report.window_resets_at,
                  window_active, now),
        usage_row(i18n::tr_noop("WEEK"), report.week_pct, report.week_resets_at, true, now),
        usage_row(i18n::tr_noop("MONTH"), report.month_pct, report.month_resets_at, true, now),
    };
}

std::string renewal_text(client::UtcInstant reset, client::UtcInstant now) {
    const auto language = i18n::current_language();
    const auto when = local_time(reset);
    const auto today = local_time(now);
    if (!when)
        return {};
    if (today) {
        // Dates are compared, not hours: at 23:50 a reset at 00:15 is "tomorrow", though 25
        // minutes away. A reset on an earlier date falls through to the dated form, as does an
        // unknown today.
        const auto days = local_date(*when) - local_date(*today);
        const std::string clock = two_digits(when->tm_hour) + ":" + two_digits(when->tm_min);
        if (days.count() == 0)
            return trf(tr(language, "Renews today at {}"), clock);
        if (days.count() == 1)
            return trf(tr(language, "Renews tomorrow at {}"), clock);
    }
    return trf(tr(language, "Renews on {} {}"), when->tm_mday,
               tr(language, kMonths[static_cast<std::size_t>(when->tm_mon)]));
}

std::string usage_age_text(std::chrono::seconds age) {
    const auto language = i18n::current_language();
    const auto s = age.count();
    if (s <= 9)
        return tr(language, "Updated just now");
    if (s < 60)
        return trf(tr(language, "Updated {} s ago"), s);
    // Whole minutes, rounded down: 119 s reads as 1 min.
    return trf(tr(language, "Updated {} min ago"), s / 60);
}

std::chrono::seconds whole_seconds_since(std::chrono::steady_clock::time_point since,
                                         std::chrono::steady_clock::time_point now) {
    if (now <= since)
        return std::chrono::seconds(0);
    return std::chrono::floor<std::chrono::seconds>(now - since);
}

}  // namespace orilo::view
