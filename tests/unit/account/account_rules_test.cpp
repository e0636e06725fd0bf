/*
 * Tables and short sequences pin the rules behind the account views: the letter or letters shown
 * for an account, which background task still counts, and when usage figures are fetched again.
 * The two schedule functions take the current time as an argument, so no test sleeps or reads a
 * clock. TaskGenerations is the one piece with state: start hands out a ticket, and current tells
 * whether a later start or supersede has made that ticket stale.
 */
#include <gtest/gtest.h>

#include "app/account_initial.h"
#include "app/task_generations.h"
#include "app/usage_schedule.h"

namespace orilo::app {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Kind = TaskGenerations::Kind;

// The result is a string and not one character, because upper-casing can lengthen it: U+00DF
// becomes "SS". Characters without a capital come back unchanged, as "7" does, and empty text
// gives an empty initial.
TEST(AccountInitial, UpperCasesTheWholeFirstCharacter) {
    struct Case {
        const char* text;
        const char* initial;
    };
    const Case cases[] = {
        {"", ""},
        {"ana@example.com", "A"},
        {"Zoe@example.com", "Z"},
        {"\u00dfen@example.de", "SS"},        // sharp s: two capitals
        {"\u00e9lise@example.fr", "\u00c9"},  // é
        {"\u0438\u0432@example.ru", "\u0418"},
        {"\U0001d4b6x@example.com", "\U0001d4b6"},  // outside the BMP, no case: kept whole
        {"\U00010428x@example.com", "\U00010400"},  // Deseret small to capital
        {"7@example.com", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(account_initial(c.text), c.initial) << c.text;
}

// Replacement runs one way. A check replaces just older checks, while a sign-out or sign-in also
// outdates checks already running, so their late answers can be told apart and dropped.
TEST(TaskGenerations, LaterTasksReplaceEarlierOnes) {
    TaskGenerations g;
    auto check1 = g.start(Kind::Check);
    auto check2 = g.start(Kind::Check);
    EXPECT_FALSE(g.current(check1)) << "a new check replaces the older";
    EXPECT_TRUE(g.current(check2));

    auto refresh = g.start(Kind::Refresh);
    auto check3 = g.start(Kind::Check);
    EXPECT_TRUE(g.current(refresh)) << "a check leaves the refresh alone";

    auto sign_out = g.start(Kind::SignOut);
    EXPECT_FALSE(g.current(check3)) << "a sign-out replaces the checks under way";
    EXPECT_FALSE(g.current(refresh)) << "and the refresh";
    EXPECT_TRUE(g.current(sign_out));

    // Order matters here: the same kind of task that the sign-out made stale is valid when started
    // after it.
    auto check4 = g.start(Kind::Check);
    EXPECT_TRUE(g.current(check4)) << "a check started after the sign-out counts";
    EXPECT_TRUE(g.current(sign_out)) << "and does not replace the sign-out";

    auto sign_in1 = g.start(Kind::SignIn);
    EXPECT_FALSE(g.current(check4)) << "a sign-in replaces the checks under way";
    auto sign_in2 = g.start(Kind::SignIn);
    EXPECT_FALSE(g.current(sign_in1)) << "a new sign-in replaces the older";
    EXPECT_TRUE(g.current(sign_in2));
    // Superseding outdates the running ticket without starting a new task, which is how a cancel
    // is expressed.
    g.supersede(Kind::SignIn);
    EXPECT_FALSE(g.current(sign_in2)) << "cancelled";
}

// An arbitrary start well above zero, so that t0 - seconds(1) is still a positive instant.
const MonotonicInstant t0{seconds(5000)};

// The wait runs from the later of report and attempt, and exactly 30 s is enough. With a report at
// t0 and a failed attempt at t0 + 30 s, t0 + 59 s is too early and t0 + 60 s is due. Without a
// report nothing is due, even while the panel is shown.
TEST(UsageSchedule, ThePanelRefreshesEveryThirtySecondsCountedFromTheLastAttempt) {
    struct Case {
        const char* name;
        bool shown;
        std::optional<MonotonicInstant> report;
        std::optional<MonotonicInstant> attempt;
        MonotonicInstant now;
        bool due;
    };
    const Case cases[] = {
        {"no report yet", true, std::nullopt, std::nullopt, t0, false},
        {"report 29 s old", true, t0, std::nullopt, t0 + milliseconds(29999), false},
        {"report 30 s old", true, t0, std::nullopt, t0 + seconds(30), true},
        {"panel not shown", false, t0, std::nullopt, t0 + seconds(90), false},
        {"refreshed after the report: counted from the report", true, t0, t0 - seconds(1),
         t0 + seconds(30), true},
        {"attempt 1 s ago failed", true, t0, t0 + seconds(30), t0 + seconds(31), false},
        {"attempt 29 s ago failed", true, t0, t0 + seconds(30), t0 + seconds(59), false},
        {"attempt 30 s ago failed", true, t0, t0 + seconds(30), t0 + seconds(60), true},
        {"report stamped in the future", true, t0 + seconds(60), std::nullopt, t0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panel_refresh_due(c.shown, c.report, c.attempt, c.now), c.due) << c.name;
}

// Here a missing report does make a refresh due, unlike in the periodic rule. The limit is strict:
// 5000 ms is still fresh, 5001 ms is not. A report stamped later than now counts as fresh.
TEST(UsageSchedule, OpeningThePanelRefreshesAReportOlderThanFiveSeconds) {
    struct Case {
        const char* name;
        std::optional<MonotonicInstant> report;
        MonotonicInstant now;
        bool due;
    };
    const Case cases[] = {
        {"no report", std::nullopt, t0, true},
        {"3 s", t0, t0 + seconds(3), false},
        {"exactly 5 s", t0, t0 + seconds(5), false},
        {"just over 5 s", t0, t0 + milliseconds(5001), true},
        {"6 s", t0, t0 + seconds(6), true},
        {"in the future", t0 + seconds(60), t0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opened_refresh_due(c.report, c.now), c.due) << c.name;
}

}  // namespace
}  // namespace orilo::app
