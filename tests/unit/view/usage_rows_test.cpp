/*
 * Checks the texts and flags shown for usage limits: when a limit renews, how much is used and
 * left, and how old the figures are. The fixture fixes the time zone and the interface language,
 * both process-wide, and restores the zone and English after a test. The tests hand in a fixed
 * "now" or plain durations, so no result depends on the real clock. They go from the single
 * renewal text, through one row, to the rows built from a whole report.
 */
#include "view/usage_rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "i18n/languages.h"

namespace orilo::view {
namespace {

using client::UtcInstant;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;

// Local times in a fixed zone (UTC+1 in winter), English unless a test says otherwise.
class UsageRows : public testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An owned copy, since setenv may invalidate what getenv returned; nullopt records that TZ
        // was unset, so TearDown removes it instead of setting it to an empty string.
        saved_tz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Europe/Madrid", 1);
        tzset();
        i18n::set_current_language("en");
    }
    void TearDown() override {
        if (saved_tz_)
            setenv("TZ", saved_tz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // Several tests end in Spanish; without this the language would carry over to whatever
        // runs next in the process.
        i18n::set_current_language("en");
    }
    std::optional<std::string> saved_tz_;
};

// 2026-02-24 22:10 local (21:10 UTC), a Tuesday.
const UtcInstant kNow{milliseconds(1771967400000)};

TEST_F(UsageRows, RenewalAroundMidnight) {
    struct Case {
        const char* name;
        UtcInstant reset;
        const char* english;
        const char* spanish;
    };
    // Offsets count from 22:10 on 24 February, so midnight is 110 minutes away: 125 minutes gives
    // 00:15 tomorrow. Tomorrow's last minute is 25 h 49 min away, and one minute more is 00:00 on
    // the 26th, where a date replaces the word. Past resets get a date too, and the year is not
    // shown.
    const Case cases[] = {
        {"later today", kNow + minutes(80), "Renews today at 23:30", "Se renueva hoy a las 23:30"},
        {"just after midnight", kNow + minutes(125), "Renews tomorrow at 00:15",
         "Se renueva mañana a las 00:15"},
        {"the last minute of tomorrow", kNow + hours(25) + minutes(49), "Renews tomorrow at 23:59",
         "Se renueva mañana a las 23:59"},
        {"the day after tomorrow", kNow + hours(25) + minutes(50), "Renews on 26 Feb",
         "Se renueva el 26 feb"},
        {"a later week, in another month", kNow + hours(24 * 7), "Renews on 3 Mar",
         "Se renueva el 3 mar"},
        {"in the past", kNow - hours(23), "Renews on 23 Feb", "Se renueva el 23 feb"},
        {"the same date a year later", kNow + hours(24 * 365), "Renews on 24 Feb",
         "Se renueva el 24 feb"},
    };
    for (const Case& c : cases) {
        i18n::set_current_language("en");
        EXPECT_EQ(renewal_text(c.reset, kNow), c.english) << c.name;
        i18n::set_current_language("es");
        EXPECT_EQ(renewal_text(c.reset, kNow), c.spanish) << c.name;
    }
}

// The zone is switched to UTC+9 inside the test; TearDown undoes it.
TEST_F(UsageRows, RenewalUsesTheLocalDateNotTheUtcDate) {
    // 00:30 local on the 25th is still the 24th in UTC.
    setenv("TZ", "Asia/Tokyo", 1);
    // Makes the C library reread TZ, which it may otherwise have cached from SetUp.
    tzset();
    // Now: 06:10 on the 25th in Tokyo; a reset 17 h later is 23:10 the same local day.
    EXPECT_EQ(renewal_text(kNow + hours(17), kNow), "Renews today at 23:10");
    // One hour later crosses local midnight, so the word changes although both resets fall on the
    // 25th in UTC.
    EXPECT_EQ(renewal_text(kNow + hours(18), kNow), "Renews tomorrow at 00:10");
}

TEST_F(UsageRows, RowTexts) {
    struct Case {
        const char* name;
        std::uint32_t percent;
        std::optional<UtcInstant> resets;
        bool active;
        UsageRow row;
    };
    // The used share is capped at 100 before the remainder is taken, so 250 gives "0 % left" and
    // not a negative number. Without a reset time, the active flag picks the text: an idle row
    // says it opens with the next request, an active one leaves the text empty.
    const Case cases[] = {
        {"idle window without reset",
         0,
         std::nullopt,
         false,
         {false, "100 % left", 0, "Opens with your next request", "WEEK", "0 % used"}},
        {"active with reset",
         42,
         kNow + minutes(80),
         true,
         {true, "58 % left", 42, "Renews today at 23:30", "WEEK", "42 % used"}},
        {"active without reset",
         7,
         std::nullopt,
         true,
         {true, "93 % left", 7, "", "WEEK", "7 % used"}},
        {"over the limit is held at 100",
         250,
         std::nullopt,
         true,
         {true, "0 % left", 100, "", "WEEK", "100 % used"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usage_row("WEEK", c.percent, c.resets, c.active, kNow), c.row) << c.name;
}

// The rows come in a fixed order that the indexes rely on: 5-hour window, week, month. The first
// is idle until the report has either a reset time or a non-zero percentage for it, and the two
// are tried separately.
TEST_F(UsageRows, TheWindowIsActiveWithAPercentageOrAResetTime) {
    client::UsageReport report;
    report.week_pct = 10;
    report.month_pct = 20;
    auto rows = usage_rows(report, kNow);
    EXPECT_EQ(rows[0].title, "5-HOUR WINDOW");
    EXPECT_FALSE(rows[0].active);
    EXPECT_EQ(rows[0].resets, "Opens with your next request");
    EXPECT_TRUE(rows[1].active);
    EXPECT_EQ(rows[1].title, "WEEK");
    EXPECT_EQ(rows[2].title, "MONTH");
    EXPECT_EQ(rows[2].percent, 20);

    report.window_resets_at = kNow + minutes(80);
    rows = usage_rows(report, kNow);
    EXPECT_TRUE(rows[0].active);
    EXPECT_EQ(rows[0].resets, "Renews today at 23:30");

    // Cleared so that the percentage alone has to make the window active.
    report.window_resets_at.reset();
    report.window_pct = 3;
    EXPECT_TRUE(usage_rows(report, kNow)[0].active);

    i18n::set_current_language("es");
    EXPECT_EQ(usage_rows(report, kNow)[0].title, "VENTANA DE 5 HORAS");
}

TEST_F(UsageRows, AgeTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Ages under 10 s count as "just now", then seconds run up to 59. Minutes are rounded down, so
    // 119 s is still 1 min, and there is no larger unit: 3600 s reads as 60 min.
    const Case cases[] = {
        {0, "Updated just now"},    {9, "Updated just now"},      {10, "Updated 10 s ago"},
        {59, "Updated 59 s ago"},   {60, "Updated 1 min ago"},    {119, "Updated 1 min ago"},
        {120, "Updated 2 min ago"}, {3600, "Updated 60 min ago"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(usage_age_text(std::chrono::seconds(c.seconds)), c.text) << c.seconds;
}

// Partial seconds are dropped (9999 ms gives 9), and a "now" 5 s before the start gives 0, not -5.
TEST_F(UsageRows, WholeSecondsNeverRunBackwards) {
    const std::chrono::steady_clock::time_point t0{std::chrono::seconds(1000)};
    EXPECT_EQ(whole_seconds_since(t0, t0 + milliseconds(9999)).count(), 9);
    EXPECT_EQ(whole_seconds_since(t0, t0 - std::chrono::seconds(5)).count(), 0);
}

}  // namespace
}  // namespace orilo::view
