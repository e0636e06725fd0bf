/*
 * Runs the status, sign-out and sign-in commands against a fake client process and checks the
 * results and events they give. The fixture copies the fake into a temporary folder and runs each
 * coroutine to its end on the test's own thread, so the tests need no locks. A test that wants
 * particular answers builds a Scenario first; it reaches the client through an environment
 * variable and holds until the end of its scope. Its steps are keyed by the client's first
 * argument: estado, salir or login.
 */
#include "client/account_commands.h"

#include <gtest/gtest.h>

#include <chrono>

#include "i18n/languages.h"
#include "support.h"

namespace orilo::client {
namespace {

using namespace testing;
using nlohmann::json;
using Kind = SignInEvent::Kind;

class AccountCommands : public ::testing::Test {
  protected:
    // Reads `program` at each call, so a test can point it elsewhere before running a command.
    OriloBinary binary() const { return {program, {}, BinarySource::Installed}; }

    Result<AccountStatus, AccountError> status(
        std::chrono::milliseconds limit = account_time_limit) {
        return run_to_end(account::query_status(binary(), limit));
    }

    // Stays empty when the task ends without posting, which a posted error does not. The callback
    // may write to the local because run_to_end returns only once the task is over.
    std::optional<SignOutResult> sign_out(std::chrono::milliseconds limit = account_time_limit) {
        std::optional<SignOutResult> posted;
        run_to_end(sign_out_task(
            binary(), [&](SignOutResult r) { posted = std::move(r); }, limit));
        return posted;
    }

    // Runs a sign-in to its end; `on_event` may cancel it by dropping the slot.
    std::vector<SignInEvent> sign_in(std::function<void(const SignInEvent&)> on_event = {}) {
        auto [sender, receiver] = make_oneshot<Unit>();
        // Kept in the fixture so that it outlives this call's setup: a sender destroyed early
        // would cancel the sign-in.
        cancel = std::move(sender);
        std::vector<SignInEvent> events;
        run_to_end(sign_in_task(binary(), std::move(receiver), [&](SignInEvent event) {
            // Stored before the callback runs, so the event that makes a test cancel is still in
            // the list.
            events.push_back(event);
            if (on_event)
                on_event(events.back());
        }));
        return events;
    }

    TempDir dir;
    // Must come after `dir`: members are initialised in order, and this one copies the fake into
    // that folder.
    std::filesystem::path program = fake_client(dir / "client");
    std::optional<OneShotSender<Unit>> cancel;
};

TEST_F(AccountCommands, StatusOfASignedInClient) {
    auto result = status();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->logged_in);
    EXPECT_EQ(result->email, "ada@example.com");
    EXPECT_EQ(result->plan, "Pro");
    ASSERT_TRUE(result->usage);
    EXPECT_EQ(result->usage->month_pct, 12u);
}

TEST_F(AccountCommands, StatusCommandLineAndLanguage) {
    // Sets no steps; it is here for its record of the runs, which come back in the order they
    // started.
    Scenario scenario(json::object());
    i18n::set_current_language("es");
    // Only its command line counts here.
    static_cast<void>(status());
    sign_out();
    // Changed between runs to show that the language is taken when a client starts, not once for
    // the process.
    i18n::set_current_language("en");
    sign_in();
    auto runs = scenario.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]["argv"], json::array({"estado", "--json"}));
    EXPECT_EQ(runs[0]["env"]["ORILO_LANG"], "es");
    EXPECT_EQ(runs[1]["argv"], json::array({"salir", "--json"}));
    EXPECT_EQ(runs[2]["argv"], json::array({"login", "--json"}));
    EXPECT_EQ(runs[2]["env"]["ORILO_LANG"], "en");
}

// Plain text with exit 0 and a complaint about --json both mean a client that is too old. Other
// error output becomes the message, with its outer spaces trimmed.
TEST_F(AccountCommands, StatusOfAnOldClientOrAFailingOne) {
    {
        Scenario scenario({{"estado", {{{"stdout", "Signed in as ada"}}, {{"exit", 0}}}}});
        EXPECT_EQ(status().error(), AccountError::too_old());
    }
    {
        Scenario scenario(
            {{"estado", {{{"stderr", "error: unexpected argument '--json'"}}, {{"exit", 2}}}}});
        EXPECT_EQ(status().error(), AccountError::too_old());
    }
    {
        Scenario scenario({{"estado", {{{"stderr", "  the service is down "}}, {{"exit", 1}}}}});
        EXPECT_EQ(status().error(),
                  AccountError::with_message("orilo code failed: the service is down"));
    }
    {
        // A session line counts as an answer even though the client then exits with 3.
        Scenario scenario({{"estado", {{{"send", {{"event", "session"}}}}, {{"exit", 3}}}}});
        EXPECT_TRUE(status().ok());
    }
}

TEST_F(AccountCommands, ChattyStandardErrorDoesNotBlock) {
    // More than a pipe usually holds (64 KiB on Linux): if nobody read standard error, the client
    // would block in this step and never send its answer.
    std::string noise(200'000, 'x');
    Scenario scenario(
        {{"estado", {{{"stderr", noise}}, {{"send", {{"event", "session"}, {"logged_in", true}}}}}},
         {"login",
          {{{"stderr", noise}}, {{"send", {{"event", "logged_in"}, {"email", "a@b.c"}}}}}}});
    auto result = status();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->logged_in);
    EXPECT_EQ(sign_in(), (std::vector<SignInEvent>{{Kind::SignedIn, "a@b.c"}}));
}

TEST_F(AccountCommands, ClientThatCannotStart) {
    // The folder "missing" is never created, so the start itself fails, before there is any output
    // to read.
    program = dir / "missing" / "orilo";
    auto result = status();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message,
              "Could not run " + program.string() + ": No such file or directory");
    auto events = sign_in();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Failed);
    EXPECT_EQ(events[0].text, result.error().message);
}

TEST_F(AccountCommands, StatusThatHangsIsStopped) {
    Scenario scenario({{"estado", {{{"sleep_ms", 20'000}}}}});
    EXPECT_EQ(status(std::chrono::milliseconds(300)).error(),
              AccountError::with_message("orilo code did not answer."));
}

TEST_F(AccountCommands, SignOut) {
    auto done = sign_out();
    ASSERT_TRUE(done && done->ok());
    EXPECT_EQ(done->value(), "Signed out.");
    {
        // Both lines are JSON but neither has a text message: the first has the number 3, the
        // second none. The sign-out still succeeds, with nothing to show.
        Scenario scenario(
            {{"salir",
              {{{"send", {{"event", "x"}, {"message", 3}}}}, {{"send", {{"event", "y"}}}}}}});
        auto quiet = sign_out();
        ASSERT_TRUE(quiet && quiet->ok());
        EXPECT_EQ(quiet->value(), std::nullopt);
    }
    {
        Scenario scenario({{"salir", {{{"stdout", "Bye"}}}}});
        EXPECT_EQ(sign_out()->error(), AccountError::too_old());
    }
}

TEST_F(AccountCommands, SignOutThatHangsIsStopped) {
    Scenario scenario({{"salir", {{{"sleep_ms", 20'000}}}}});
    // The timeout must be posted as an error; a task that ended silently would leave `done` empty.
    auto done = sign_out(std::chrono::milliseconds(300));
    ASSERT_TRUE(done);
    EXPECT_EQ(done->error(), AccountError::with_message("orilo code did not answer."));
}

TEST_F(AccountCommands, SignInAddressThenSignedIn) {
    EXPECT_EQ(sign_in(), (std::vector<SignInEvent>{
                             {Kind::AuthorizeUrl, "https://orilo.example/authorize?code=fake"},
                             {Kind::SignedIn, "ada@example.com"}}));
}

// An exit without a closing event is turned into a failure that names the exit status, here 4.
TEST_F(AccountCommands, SignInAddressThenTheClientExits) {
    Scenario scenario({{"login",
                        {{{"stdout", ""}},
                         {{"send", {{"event", "authorize_url"}, {"url", "https://x"}}}},
                         {{"exit", 4}}}}});
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (SignInEvent{Kind::AuthorizeUrl, "https://x"}));
    EXPECT_EQ(events[1], (SignInEvent{Kind::Failed, "The sign in stopped (exit status: 4). " +
                                                        AccountError::too_old().text()}));
}

// The error line is the last event: the exit status 1 after it must not add a second failure.
TEST_F(AccountCommands, SignInErrorLineEndsIt) {
    Scenario scenario(
        {{"login", {{{"send", {{"event", "error"}, {"message", "denied"}}}}, {{"exit", 1}}}}});
    EXPECT_EQ(sign_in(), (std::vector<SignInEvent>{{Kind::Failed, "denied"}}));
}

TEST_F(AccountCommands, SignInLineThatIsNoJson) {
    Scenario scenario({{"login",
                        {{{"send", {{"event", "authorize_url"}, {"url", "https://x"}}}},
                         {{"stdout", "Open this page: https://x"}},
                         {{"sleep_ms", 20'000}}}}});
    // The failure carries only the too-old text, without an exit status, so it comes from the
    // unreadable line and not from the client's end.
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], (SignInEvent{Kind::Failed, AccountError::too_old().text()}));
}

TEST_F(AccountCommands, SignInCancelledByDroppingTheSlot) {
    Scenario scenario({{"login",
                        {{{"send", {{"event", "authorize_url"}, {"url", "https://x"}}}},
                         {{"sleep_ms", 20'000}},
                         {{"send", {{"event", "logged_in"}}}}}}});
    auto started = std::chrono::steady_clock::now();
    // Drops the slot from inside the task's own callback, at the first event. Cancelling adds no
    // event, and the logged_in step after the 20 s sleep must never be reported.
    auto events = sign_in([&](const SignInEvent&) { cancel.reset(); });
    EXPECT_EQ(events, (std::vector<SignInEvent>{{Kind::AuthorizeUrl, "https://x"}}));
    // The client was killed rather than waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

TEST_F(AccountCommands, SignInCancelledBySendingThroughTheSlot) {
    Scenario scenario({{"login",
                        {{{"send", {{"event", "authorize_url"}, {"url", "https://x"}}}},
                         {{"sleep_ms", 20'000}}}}});
    // Sending has the same effect as dropping the slot: nothing follows the address.
    auto events = sign_in([&](const SignInEvent&) { cancel->send(Unit{}); });
    EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace orilo::client
