/*
 * Checks how token counts and usage percentages are worded in English and Spanish. The counts take
 * their language as an argument, while the percentages follow the current language that i18n
 * holds.
 */
#include "client/usage_text.h"

#include <gtest/gtest.h>

#include "i18n/languages.h"

namespace orilo::client {
namespace {

TEST(FormatTokenCount, Table) {
    struct Case {
        std::uint64_t count;
        const char* english;
        const char* spanish;
    };
    // The unit is chosen before rounding, so 999,999 gives "1000 K" and not "1 M". The decimal
    // goes once the rounded value reaches 100: 99,940 gives 99.9, but 99,950 gives 100.
    const Case cases[] = {
        {0, "0", "0"},
        {7, "7", "7"},
        {999, "999", "999"},
        {1000, "1 K", "1 K"},
        {1250, "1.2 K", "1,2 K"},
        {1500, "1.5 K", "1,5 K"},
        {99'940, "99.9 K", "99,9 K"},
        {99'950, "100 K", "100 K"},
        {100'000, "100 K", "100 K"},
        {123'456, "123 K", "123 K"},
        {999'999, "1000 K", "1000 K"},
        {1'000'000, "1 M", "1 M"},
        {2'500'000, "2.5 M", "2,5 M"},
        {1'234'567'890, "1235 M", "1235 M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_token_count(c.count, "en"), c.english) << c.count;
        EXPECT_EQ(format_token_count(c.count, "es"), c.spanish) << c.count;
    }
}

TEST(UsagePercentText, CapsAtOneHundred) {
    auto half = usage_percent_text(40);
    EXPECT_EQ(half.used, "40 % used");
    EXPECT_EQ(half.left, "60 % left");
    i18n::set_current_language("es");
    auto spanish = usage_percent_text(40);
    // Switched back before the checks, since the English expectations below depend on it.
    i18n::set_current_language("en");
    EXPECT_EQ(spanish.used, "40 % usado");
    EXPECT_EQ(spanish.left, "60 % disponible");
    auto over = usage_percent_text(250);
    EXPECT_EQ(over.used, "100 % used");
    EXPECT_EQ(over.left, "0 % left");
}

}  // namespace
}  // namespace orilo::client
