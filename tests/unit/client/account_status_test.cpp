/*
 * Follows the client's account output from raw text to what the app shows. read_event_lines()
 * turns stdout into JSON events, or picks an AccountError with the help of stderr.
 * account_status_from_events() folds those events in order into one AccountStatus, and
 * usage_report_from_event() builds the usage part from a single event. Error texts depend on the
 * current language, which is shared by the whole process, so a test that changes it must set it
 * back to English.
 */
#include "client/account_status.h"

#include <gtest/gtest.h>

#include "i18n/embedded.h"
#include "i18n/languages.h"

using nlohmann::json;

namespace orilo::client {
namespace {

TEST(ReadEventLines, ReadsEveryEventObject) {
    // Blank lines, the carriage return and the indentation are skipped, leaving two events. An
    // event value that is no string is still accepted at this stage; the fold into a status
    // ignores it later.
    auto events = read_event_lines(
        "\n{\"event\":\"session\",\"logged_in\":true}\r\n   \n  {\"event\": 3}  \n", "");
    ASSERT_TRUE(events.ok());
    ASSERT_EQ(events->size(), 2u);
    EXPECT_EQ((*events)[0]["event"], "session");
    EXPECT_EQ((*events)[1]["event"], 3);
}

TEST(ReadEventLines, FailuresAndTheTooOldRules) {
    struct Case {
        const char* name;
        std::string out;
        std::string err;
        std::optional<AccountError> error;
    };
    const auto too_old = AccountError::too_old();
    // One bad line spoils the whole output, even after a good one. Stderr is consulted just when
    // stdout is completely empty: " \n\n" with "network down" is still too old. The message then
    // uses the first stderr line that has text left once escapes are removed, so the line holding
    // just an erase sequence is passed over and the tab after "fatal:" becomes a space.
    const Case cases[] = {
        {"plain text output", "orilo code 1.0\nUsage: ...\n", "", too_old},
        {"plain text whatever stderr says", "Signed in as a@b.c\n", "boom\n", too_old},
        {"an object without event", "{\"kind\":\"session\"}\n", "", too_old},
        {"an array", "[{\"event\":\"session\"}]\n", "", too_old},
        {"a good line then a bad one", "{\"event\":\"session\"}\nnot json\n", "", too_old},
        {"a byte-order mark", "\xEF\xBB\xBF{\"event\":\"session\"}\n", "", too_old},
        {"empty output, --json in stderr", "", "\n error: unknown option --json\n", too_old},
        {"empty output, other stderr", "", "  \n  network down  \nsecond line\n",
         AccountError::with_message("orilo code failed: network down")},
        {"blank output with stderr", " \n\n", "network down\n", too_old},
        {"terminal escapes and controls in stderr", "",
         "\x1B[2K\r\n\x1B[31mfatal\x1B[0m:\tno \x1B]0;x\x07network\0\n",
         AccountError::with_message("orilo code failed: fatal: no network")},
        {"nothing at all", "", "", too_old},
        {"empty output, blank stderr", "", " \n\t\n", too_old},
    };
    for (const auto& c : cases) {
        auto result = read_event_lines(c.out, c.err);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), *c.error) << c.name;
    }
}

TEST(ReadEventLines, FailureTextFollowsTheLanguage) {
    i18n::set_current_language("es");
    auto result = read_event_lines("", "network down\n");
    // The message is composed inside read_event_lines(), so it stays Spanish after the switch
    // back, and later tests find English again.
    i18n::set_current_language("en");
    EXPECT_EQ(result.error(), AccountError::with_message("orilo code ha fallado: network down"));
}

TEST(ReadEventLines, InvalidUtf8IsReplacedNotRefused) {
    // The JSON parser refuses invalid UTF-8, so the lone FF byte has to become U+FFFD (EF BF BD)
    // before parsing; otherwise the user would lose the message.
    auto events = read_event_lines("{\"event\":\"error\",\"message\":\"bad \xFF byte\"}\n", "");
    ASSERT_TRUE(events.ok());
    EXPECT_EQ((*events)[0]["message"], "bad \xEF\xBF\xBD byte");
}

TEST(AccountStatusFromEvents, Table) {
    struct Case {
        const char* name;
        const char* lines;
        // The initializers below give email, plan, message, orilo_url, usage and logged_in, in
        // that order.
        AccountStatus status;
    };
    UsageReport usage_40;
    usage_40.month_pct = 40;
    // A later event of the same kind replaces what the earlier one set, including with defaults:
    // the second status has no month_pct, so the 40 percent report disappears. An error event
    // changes the message alone. Escape sequences, \r and NUL are dropped from messages, but a
    // newline and U+202E stay.
    const Case cases[] = {
        {"signed in without status",
         R"({"event":"session","logged_in":true,"email":"a@b.c"})",
         {"a@b.c", "", "", "", std::nullopt, true}},
        {"second status wins and clears usage",
         "{\"event\":\"status\",\"plan\":\"Pro\",\"month_pct\":40}\n"
         "{\"event\":\"status\",\"plan\":\"Max\",\"message\":\"ok\"}",
         {"", "Max", "ok", "", std::nullopt, false}},
        {"status keeps usage",
         R"({"event":"status","plan":"Pro","month_pct":40})",
         {"", "Pro", "", "", usage_40, false}},
        {"error replaces the message",
         "{\"event\":\"status\",\"message\":\"fine\"}\n{\"event\":\"error\",\"message\":\"bad\"}",
         {"", "", "bad", "", std::nullopt, false}},
        {"a bare session clears",
         "{\"event\":\"session\",\"logged_in\":true,\"email\":\"a@b.c\",\"orilo_url\":\"https://"
         "x\"}\n"
         "{\"event\":\"session\"}",
         {"", "", "", "", std::nullopt, false}},
        {"wrong types give defaults",
         R"({"event":"session","logged_in":"yes","email":7,"orilo_url":"https://x"})",
         {"", "", "", "https://x", std::nullopt, false}},
        {"terminal escapes and controls in the messages",
         "{\"event\":\"status\",\"plan\":\"Pro\",\"message\":\"\\u001b[1mok\\u001b[0m\\r\\u0000!"
         "\"}",
         {"", "Pro", "ok!", "", std::nullopt, false}},
        {"direction controls are left for the screen to mark",
         "{\"event\":\"error\",\"message\":\"gnp\\u202e.exe\\n\\u001b]8;;x\\u0007y\"}",
         {"", "", "gnp\u202E.exe\ny", "", std::nullopt, false}},
        {"non-text and unknown events ignored",
         "{\"event\":1,\"plan\":\"x\"}\n{\"event\":\"other\",\"message\":\"x\"}",
         {"", "", "", "", std::nullopt, false}},
    };
    for (const auto& c : cases) {
        auto events = read_event_lines(c.lines, "");
        ASSERT_TRUE(events.ok()) << c.name;
        EXPECT_EQ(account_status_from_events(*events), c.status) << c.name;
    }
}

TEST(UsageReportFromEvent, MembersAndTheirRules) {
    using namespace std::chrono;
    // Percentages are clamped to 0..100, so 150 becomes 100 and -3 becomes 0. 10:00 at +02:00 is
    // 08:00 UTC, while the same time without an offset names no instant and is left out. A wrongly
    // typed token count reads as 0 without spoiling its neighbours.
    auto report = usage_report_from_event(json::parse(R"({
        "event": "status", "month_pct": 150, "window_pct": -3, "week_pct": 12,
        "window_resets_at": "2026-03-01T10:00:00+02:00", "week_resets_at": "2026-03-01T10:00:00",
        "month_tokens": {"input": 1200, "cached_input": "x", "output": 30},
        "paused": true, "paused_until": "2026-03-02T00:00:00Z", "peak_message": "busy"})"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->month_pct, 100u);
    EXPECT_EQ(report->window_pct, 0u);
    EXPECT_EQ(report->week_pct, 12u);
    EXPECT_EQ(report->window_resets_at, sys_days(2026y / March / 1) + 8h);
    EXPECT_EQ(report->week_resets_at, std::nullopt);
    EXPECT_EQ(report->month_resets_at, std::nullopt);
    EXPECT_TRUE(report->has_tokens);
    EXPECT_EQ(report->input, 1200u);
    EXPECT_EQ(report->cached_input, 0u);
    EXPECT_EQ(report->output, 30u);
    EXPECT_TRUE(report->paused);
    EXPECT_EQ(report->paused_until, sys_days(2026y / March / 2));
    EXPECT_EQ(report->peak_message, "busy");
}

TEST(UsageReportFromEvent, MonthPercentDecidesWhetherThereIsAReport) {
    // month_pct must be a non-negative whole number, or there is no report at all. This is
    // stricter than window_pct, where -3 is accepted and clamped.
    EXPECT_FALSE(usage_report_from_event(json::parse(R"({"event":"status"})")));
    EXPECT_FALSE(usage_report_from_event(json::parse(R"({"event":"status","month_pct":12.5})")));
    EXPECT_FALSE(usage_report_from_event(json::parse(R"({"event":"status","month_pct":-1})")));
    EXPECT_FALSE(usage_report_from_event(json::parse(R"({"event":"status","month_pct":"5"})")));
    // An empty month_tokens object still counts as token data, with zero counts, whereas the
    // number 5 does not. Neither call passes an "event" member, so checking the kind of event is
    // left to the caller.
    auto tokens_empty =
        usage_report_from_event(json::parse(R"({"month_pct":0,"month_tokens":{}})"));
    ASSERT_TRUE(tokens_empty);
    EXPECT_TRUE(tokens_empty->has_tokens);
    EXPECT_EQ(tokens_empty->input + tokens_empty->cached_input + tokens_empty->output, 0u);
    auto tokens_number =
        usage_report_from_event(json::parse(R"({"month_pct":0,"month_tokens":5})"));
    ASSERT_TRUE(tokens_number);
    EXPECT_FALSE(tokens_number->has_tokens);
    EXPECT_FALSE(tokens_number->paused);
}

TEST(AccountError, TooOldTextCarriesTheInstallCommand) {
    // The command comes from i18n::install_command(), so the expected text follows it when it
    // changes.
    EXPECT_EQ(AccountError::too_old().text(),
              "This orilo code is too old for Orilo Dozoduv. Update it with `" +
                  std::string(i18n::install_command()) + "`.");
    EXPECT_EQ(AccountError::with_message("x").text(), "x");
}

}  // namespace
}  // namespace orilo::client
