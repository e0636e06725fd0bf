/*
 * Checks that parse_rfc3339() turns a timestamp into a UTC instant with millisecond precision, and
 * gives nothing when the text departs from the accepted form.
 */
#include "client/date_time.h"

#include <gtest/gtest.h>

namespace orilo::client {
namespace {

using namespace std::chrono;

UtcInstant utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) +
           milliseconds(ms);
}

TEST(ParseRfc3339, Table) {
    struct Case {
        const char* text;
        std::optional<UtcInstant> instant;
    };
    // The offset is subtracted: 10:00 at -05:30 is 15:30 UTC, and 23:30 at -01:00 on 31 December
    // falls in the next year. Digits past the milliseconds are cut, so .123456789 gives 123. A
    // missing offset, an offset without its colon, hour 24, a trailing space and a date not in the
    // calendar are refused.
    const Case cases[] = {
        {"2026-03-01T10:00:00+02:00", utc(2026, 3, 1, 8, 0, 0)},
        {"2026-03-01T10:00:00Z", utc(2026, 3, 1, 10, 0, 0)},
        {"2026-03-01t10:00:00z", utc(2026, 3, 1, 10, 0, 0)},
        {"2026-03-01 10:00:00-05:30", utc(2026, 3, 1, 15, 30, 0)},
        {"2026-12-31T23:30:00-01:00", utc(2027, 1, 1, 0, 30, 0)},
        {"2026-03-01T10:00:00.5Z", utc(2026, 3, 1, 10, 0, 0, 500)},
        {"2026-03-01T10:00:00.123456789Z", utc(2026, 3, 1, 10, 0, 0, 123)},
        {"2024-02-29T00:00:00Z", utc(2024, 2, 29, 0, 0, 0)},
        {"2026-03-01T10:00:00", std::nullopt},
        {"2026-03-01T10:00Z", std::nullopt},
        {"2026-03-01X10:00:00Z", std::nullopt},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-03-01T24:00:00Z", std::nullopt},
        {"2026-03-01T10:00:00+0200", std::nullopt},
        {"2026-03-01T10:00:00.Z", std::nullopt},
        {"2026-03-01T10:00:00Z ", std::nullopt},
        {"26-03-01T10:00:00Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_rfc3339(c.text), c.instant) << c.text;
    }
}

}  // namespace
}  // namespace orilo::client
