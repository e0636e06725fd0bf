/*
 * Checks the text that time_label gives a millisecond timestamp relative to a given "now". The
 * fixture pins the process time zone before a test and puts the earlier one back afterwards, so
 * the expected clock times hold on any machine. The tests pass both instants explicitly and never
 * read the real clock.
 */
#include "view/time_label.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace orilo::view {
namespace {

// Local times in a fixed zone with daylight saving (UTC+1 in winter).
class TimeLabel : public testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied because the setenv below may invalidate the pointer from getenv; nullopt keeps
        // "unset" apart from "set but empty".
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Europe/Madrid", 1);
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::optional<std::string> saved_;
};

// 2026-03-10 23:30 UTC+1 in ms.
constexpr TimeStamp kLateEvening = 1773181800000;
constexpr TimeStamp kMinute = 60'000;

TEST_F(TimeLabel, AroundMidnight) {
    struct Case {
        const char* name;
        TimeStamp at;
        TimeStamp now;
        const char* label;
    };
    // The calendar day decides, not the elapsed time: 40 minutes after 23:30 is 00:10 the next
    // day, so the date appears.
    const Case cases[] = {
        {"no time", 0, kLateEvening, ""},
        {"today", kLateEvening, kLateEvening + 20 * kMinute, "23:30"},
        {"yesterday, less than a day ago", kLateEvening, kLateEvening + 40 * kMinute,
         "10/03 23:30"},
        {"just after midnight", kLateEvening + 45 * kMinute, kLateEvening + 50 * kMinute, "00:15"},
        {"another year shows no year", kLateEvening - 365 * 1440 * kMinute, kLateEvening,
         "10/03 23:30"},
        {"sub-second part is dropped", kLateEvening + 59'999, kLateEvening, "23:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(time_label(c.at, c.now), c.label) << c.name;
}

// Truncating -1 ms towards zero would give second 0, which is 01:00 local.
TEST_F(TimeLabel, BeforeTheEpochRoundsDown) {
    // -1 ms is 1969-12-31 23:59:59.999 UTC, 00:59 local on 1 January 1970.
    EXPECT_EQ(time_label(static_cast<TimeStamp>(-1), 0), "00:59");
}

}  // namespace
}  // namespace orilo::view
