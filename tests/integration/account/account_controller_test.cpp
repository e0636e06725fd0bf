// The controller's account, usage and settings operations against the fake client.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "i18n/languages.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "support/wait_until.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// The process id keeps two runs of this program at once in separate folders. It does not change
// during a run, so every call gives the same path.
fs::path test_root() {
    return fs::temp_directory_path() / ("orilo-account-test-" + std::to_string(::getpid()));
}

// One QGuiApplication for the program, a BROWSER that records what it is given and a home
// of its own.
class QtEnvironment : public ::testing::Environment {
  public:
    // The application is created last, so it already sees BROWSER, HOME and TZ. The fixed zone
    // makes dates such as "Renews on 1 Mar" the same on every machine.
    void SetUp() override {
        fs::remove_all(test_root());
        fs::create_directories(test_root() / "home");
        const fs::path browser = test_root() / "browser";
        // The script appends its arguments as one line per call. A path written to a stream comes
        // out in double quotes, so the shell takes it as one word. The temporary stream closes at
        // the end of the statement, which leaves the script complete before it can be run.
        std::ofstream(browser) << "#!/bin/sh\necho \"$@\" >> " << (test_root() / "opened") << "\n";
        fs::permissions(browser, fs::perms::owner_all);
        setenv("BROWSER", browser.c_str(), 1);
        setenv("HOME", (test_root() / "home").c_str(), 1);
        setenv("TZ", "UTC", 1);
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    void TearDown() override {
        // The application goes before the folder that holds its home, so nothing it does while
        // closing finds that folder missing.
        app_.reset();
        fs::remove_all(test_root());
    }

  private:
    // QGuiApplication keeps a reference to argc and the argv pointer for its whole life. They are
    // members declared before `app_`, so they outlive it.
    int argc_ = 1;
    // Twelve characters and the closing zero.
    char name_[13] = "account_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// GoogleTest takes ownership of the environment. Registering it while the globals are initialized
// puts it in place before any test runs.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Wraps an event as one step of a command's list in the scenario; the fake writes it as a line of
// its output.
json event_line(json event) {
    return {{"send", std::move(event)}};
}

json session(bool logged_in, const std::string& email = "ada@example.com") {
    return event_line({{"event", "session"},
                       {"logged_in", logged_in},
                       {"email", email},
                       {"orilo_url", "https://orilo.example"}});
}

// The usage fields are merged into the event itself, beside "plan", not nested under a key. The
// default empty object adds nothing, which gives a status without a usage report.
json status(const std::string& plan, json usage = json::object()) {
    json event = {{"event", "status"}, {"plan", plan}, {"message", "All good"}};
    event.update(usage);
    return event_line(std::move(event));
}

// The numbers sit at the edges of what the panel shows: a window at 0, a week above 100, a count
// just below a thousand, one in thousands and one in millions.
const json kFullUsage = {
    {"month_pct", 64},
    {"window_pct", 0},
    {"week_pct", 130},
    {"week_resets_at", "2026-03-01T10:00:00Z"},
    {"peak_message", "Busy hours"},
    {"paused", true},
    {"month_tokens", {{"input", 1500}, {"cached_input", 999}, {"output", 2'500'000}}}};

// Each test gets a folder with the scenario the fake client reads and the record it writes. The
// usual order is `scenario()`, then `start()`, then waits on the window's properties. The client
// runs as a real process, so its answers need the event loop, while the controller's clocks are
// members that a test moves by hand. A later `scenario()` changes what the next runs answer
// without a restart.
class AccountTest : public testing::Test {
  protected:
    // The controller is not started here, because a test first writes its scenario. The variable
    // must be set before any client runs, since the child finds its scenario through it. The
    // language is global to the program, so it is reset both before and after a test.
    void SetUp() override {
        dir_ = test_root() / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        scenario_ = dir_ / "scenario.json";
        record_ = dir_ / "record.log";
        setenv("FAKE_ORILO_SCENARIO", scenario_.c_str(), 1);
        i18n::set_current_language("en");
    }
    void TearDown() override {
        stop();
        unsetenv("FAKE_ORILO_SCENARIO");
        i18n::set_current_language("en");
    }

    // What every command of the fake client does from now on; a run that has started keeps
    // the scenario it read.
    void scenario(json commands) {
        // Indexing a null value by key turns it into an object, so `scenario({})` also works and
        // gives a scenario with nothing but the record path.
        commands["record"] = record_.string();
        const fs::path next = dir_ / "scenario.next";
        std::ofstream(next) << commands.dump();
        // A rename within one folder replaces the file in one step. A client starting at this
        // moment reads the old scenario or the new one, never half of one.
        fs::rename(next, scenario_);
    }

    // Builds a controller from a state file written just before, so settings take the same way in
    // as in a normal start. `adjust` runs after the defaults and can override them. The terminal
    // command is off by default, which keeps linking out of the tests that do not ask for it.
    void start(const std::function<void(Settings&)>& adjust = {}) {
        stop();
        AppData data;
        data.projects = {{"general", "General", 1, true}};
        data.settings.language = "en";
        data.settings.keep_terminal_orilo = false;
        data.settings.orilo_binary = std::string(FAKE_ORILO_PATH);
        if (adjust)
            adjust(data.settings);
        ASSERT_TRUE(write_state(dir_ / "state.json", data));
        window_ = std::make_unique<ui::MainWindow>();
        App::Options options;
        // The lambdas read the members on each call, so assigning `mono_` moves the controller's
        // time at once. The hide delay below is copied instead: a test must set it before
        // `start()`.
        options.clocks = {[this] { return mono_; }, [this] { return utc_; }};
        options.preferences.path_hint_hide_after = path_hint_hide_after_;
        app_ = App::create(*window_, runtime_, Store::load(dir_), std::move(options));
    }

    void stop() {
        // What the tasks of this controller still post must not reach the next one.
        if (app_)
            app_->poster().set_loop_running(false);
        App::slot().reset();
        app_.reset();
        // The window goes last, because the App was created with a reference to it.
        window_.reset();
    }

    // Runs the event loop until the condition holds (false after the limit).
    template <typename Condition>
    bool wait_until(Condition condition, std::chrono::milliseconds limit = 5000ms) {
        return testing_support::wait_until(condition, limit);
    }

    // Runs the event loop for a while.
    void settle(std::chrono::milliseconds how_long) {
        // The condition never holds, so this always lasts the full time while events are still
        // handled. Tests use it to show that something does not happen.
        wait_until([] { return false; }, how_long);
    }

    // The runs of the fake client so far, each as its start record.
    std::vector<json> runs() const {
        // Reads the whole record again on each call, so a caller can poll it while clients are
        // running.
        std::vector<json> out;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);) {
            // The other lines are what the fake read from its standard input. The prefix is seven
            // characters long, which is where the JSON begins.
            if (!line.starts_with("#start "))
                continue;
            // A run may be writing its line right now.
            json run = json::parse(line.substr(7), nullptr, false);
            // A half-written line parses to a discarded value instead of throwing. It is left out
            // now and counted by a later call, once it is complete.
            if (!run.is_discarded())
                out.push_back(std::move(run));
        }
        return out;
    }
    // Counts the runs that have started, whether or not they have ended. The size is tested first
    // because a run without arguments has no element 0 to read.
    int runs_of(const std::string& command) const {
        int n = 0;
        for (const json& run : runs())
            n += run["argv"].size() > 0 && run["argv"][0] == command;
        return n;
    }
    // The ids come in the order in which the runs wrote their start records, so index 0 is the
    // earliest run.
    std::vector<int> pids_of(const std::string& command) const {
        std::vector<int> out;
        for (const json& run : runs()) {
            if (run["argv"].size() > 0 && run["argv"][0] == command)
                out.push_back(run["pid"].get<int>());
        }
        return out;
    }
    // Signal 0 sends nothing and just tests whether the process exists. A child that has exited
    // but has not been reaped still exists, so a true result means it was reaped too.
    static bool gone(int pid) { return ::kill(pid, 0) != 0; }

    // Waits until every run of the command has ended and its answer has had time to arrive.
    void wait_for_runs_of(const std::string& command) {
        // With no run of the command in the record the condition holds at once. A test that waits
        // for a certain run must therefore know that it has started.
        ASSERT_TRUE(wait_until([&] {
            for (int pid : pids_of(command))
                if (!gone(pid))
                    return false;
            return true;
        }));
        // The process can be gone before its last output has been through the event loop. Without
        // this pause, a check that a late answer was ignored could pass before the answer arrived.
        settle(200ms);
    }

    // Reading also deletes the file, so each call returns what was opened since the call before. A
    // missing file gives an empty string. The file is shared by all tests, so a sign-in test calls
    // this once beforehand to drop leftovers.
    std::string opened() const {
        std::ifstream in(test_root() / "opened");
        std::stringstream text;
        text << in.rdbuf();
        fs::remove(test_root() / "opened");
        return text.str();
    }

    ui::MainWindow& w() { return *window_; }
    ui::ListModel& usage_rows() { return *static_cast<ui::ListModel*>(w().usage_rows()); }
    QVariantMap usage_row(int i) { return usage_rows().get(i); }
    // The account states as the tests see them: 0 while a check has no answer yet, 1 signed out, 2
    // waiting for a sign-in, 3 an error, 4 signed in.
    bool settled_state() { return w().account_state() != 0; }

    // A signed-in start with the full report at the clock's current time.
    void start_signed_in() {
        scenario({{"estado", {session(true), status("Pro", kFullUsage)}}});
        start();
        // State 4 can show while the client process is still ending. Tests that count runs also
        // call `wait_for_runs_of`.
        ASSERT_TRUE(wait_until([&] { return w().account_state() == 4; }));
    }

    fs::path dir_, scenario_, record_;
    // Time stands still until a test assigns this. A report therefore has an age of exactly 0 when
    // it arrives, and `mono_` read after the start is the time of the report.
    MonotonicInstant mono_{std::chrono::seconds(10'000)};
    client::UtcInstant utc_{std::chrono::milliseconds(1772100000000)};  // 2026-02-26 10:00 UTC
    std::chrono::milliseconds path_hint_hide_after_ = path_hint_hide_after;
    WorkerRuntime runtime_;
    std::unique_ptr<ui::MainWindow> window_;
    // Declared after the runtime and the window it is created with, so it is destroyed before
    // them.
    std::shared_ptr<App> app_;
};

// Each case restarts the controller with its own answer to `estado` and compares all account
// fields, including those that must stay empty. The inner double braces in the error cases make
// one object per step, as in `{{"exit", 1}}`.
TEST_F(AccountTest, StatusAnswers) {
    struct Case {
        const char* name;
        json estado;
        int state;
        QString error;
        QString message;
        QString email;
        QString plan;
        bool usage;
        bool tokens;
    };
    // Taken from the client code so the test does not repeat the wording. The case that uses it
    // prints a usage text and exits with 2, which must be told apart from an ordinary failure such
    // as exit 1 with an error text.
    const QString too_old = QString::fromStdString(client::too_old_text());
    const Case cases[] = {
        {"signed in with usage",
         {session(true), status("Pro", kFullUsage)},
         4,
         "",
         "All good",
         "ada@example.com",
         "Pro",
         true,
         true},
        {"tokens missing",
         {session(true), status("Pro", {{"month_pct", 12}, {"window_pct", 3}, {"week_pct", 7}})},
         4,
         "",
         "All good",
         "ada@example.com",
         "Pro",
         true,
         false},
        {"no usage report",
         {session(true), status("Free")},
         4,
         "",
         "All good",
         "ada@example.com",
         "Free",
         false,
         false},
        {"signed out", {session(false, "")}, 1, "", "", "", "", false, false},
        {"an error",
         {{{"stderr", "no network"}}, {{"exit", 1}}},
         3,
         "orilo code failed: no network",
         "",
         "",
         "",
         false,
         false},
        {"too old",
         {{{"stdout", "Usage: orilo [options]"}}, {{"exit", 2}}},
         3,
         too_old,
         "",
         "",
         "",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenario({{"estado", c.estado}});
        start();
        // The wait ends on any state but 0, so a wrong state fails the comparison below at once
        // instead of running into the time limit.
        ASSERT_TRUE(wait_until([&] { return settled_state(); }));
        EXPECT_EQ(w().account_state(), c.state);
        EXPECT_EQ(w().account_error(), c.error);
        EXPECT_EQ(w().account_message(), c.message);
        EXPECT_EQ(w().account_email(), c.email);
        EXPECT_EQ(w().account_initial(), c.email.isEmpty() ? "" : "A");
        EXPECT_EQ(w().account_plan(), c.plan);
        EXPECT_EQ(w().usage_available(), c.usage);
        EXPECT_EQ(w().usage_has_tokens(), c.tokens);
        // The rows depend on the percentages alone: the case without token counts still has all
        // three.
        EXPECT_EQ(usage_rows().count(), c.usage ? 3 : 0);
        EXPECT_EQ(w().orilo_binary_path(), FAKE_ORILO_PATH);
        // Waited for separately, because the version may arrive later than the account's answer.
        EXPECT_TRUE(wait_until([&] { return w().orilo_binary_label().contains("1.0.0"); }))
            << w().orilo_binary_label().toStdString();
    }
}

TEST_F(AccountTest, TheUsagePanelShowsTheReport) {
    start_signed_in();
    ASSERT_EQ(usage_rows().count(), 3);
    EXPECT_EQ(usage_row(0)["title"], "5-HOUR WINDOW");
    // A window at 0 % counts as not open yet, so the row is inactive and says what opens it in
    // place of a reset time.
    EXPECT_EQ(usage_row(0)["active"], false);
    EXPECT_EQ(usage_row(0)["resets"], "Opens with your next request");
    EXPECT_EQ(usage_row(1)["title"], "WEEK");
    // The report says 130. The value is capped at 100 before the texts are made, so the remainder
    // reads 0 % and not -30 %.
    EXPECT_EQ(usage_row(1)["percent"], 100);
    EXPECT_EQ(usage_row(1)["used"], "100 % used");
    EXPECT_EQ(usage_row(1)["left"], "0 % left");
    EXPECT_EQ(usage_row(1)["resets"], "Renews on 1 Mar");
    EXPECT_EQ(usage_row(2)["title"], "MONTH");
    EXPECT_EQ(usage_row(2)["percent"], 64);
    EXPECT_EQ(w().usage_month_percent(), 64);
    EXPECT_TRUE(w().usage_paused());
    EXPECT_EQ(w().usage_peak_message(), "Busy hours");
    EXPECT_EQ(w().usage_message(), "All good");
    EXPECT_EQ(w().usage_input_tokens(), "1.5 K");
    EXPECT_EQ(w().usage_cached_tokens(), "999");
    EXPECT_EQ(w().usage_output_tokens(), "2.5 M");
    // Input and output make 2,501,500; with the 999 cached tokens it would be 2,502,499. Both are
    // shown as 2.5 M.
    EXPECT_EQ(w().usage_total_tokens(), "2.5 M");
    EXPECT_EQ(w().usage_updated_text(), "Updated just now");

    // A later answer without a report keeps the rows and the counts, but not the pause.
    scenario({{"estado", {session(true), status("Pro")}}});
    app_->account().run_checks();
    ASSERT_TRUE(wait_until([&] { return !w().usage_available(); }));
    EXPECT_FALSE(w().usage_paused());
    EXPECT_EQ(usage_rows().count(), 3);
    EXPECT_EQ(usage_row(2)["percent"], 64);
    EXPECT_EQ(w().usage_input_tokens(), "1.5 K");
    // The peak message is cleared along with the pause, while the state stays 4: a status without
    // a report is not an error.
    EXPECT_EQ(w().usage_peak_message(), "");
    EXPECT_EQ(w().account_state(), 4);
}

TEST_F(AccountTest, WithoutAClient) {
    scenario({{"estado", {session(true), status("Pro")}}});
    start([](Settings& s) { s.orilo_binary = "/nonexistent/orilo"; });
    // Checked without a wait: when the path does not exist no client is started, and the error is
    // already there when `start()` returns.
    EXPECT_EQ(w().account_state(), 3);
    EXPECT_EQ(w().account_error(),
              "The orilo binary set in Settings does not exist: /nonexistent/orilo");
    EXPECT_EQ(w().orilo_binary_path(), "");
    EXPECT_EQ(w().orilo_binary_label(), "");

    // The path set in Settings: the checks run again and find it.
    app_->preferences().set_orilo_binary("  " FAKE_ORILO_PATH "\t");
    // The blanks and the tab around the path are removed before it is shown and stored.
    EXPECT_EQ(w().orilo_binary_setting(), FAKE_ORILO_PATH);
    EXPECT_EQ(app_->store().data.settings.orilo_binary, std::string(FAKE_ORILO_PATH));
    // The old error is cleared at once and the state returns to 0, not to 3, while the new check
    // runs.
    EXPECT_EQ(w().account_state(), 0);
    EXPECT_EQ(w().account_error(), "");
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 4; }));

    // Blanks store no path.
    app_->preferences().set_orilo_binary("   ");
    EXPECT_FALSE(app_->store().data.settings.orilo_binary.has_value());
    EXPECT_EQ(w().orilo_binary_setting(), "");
    // Read back from the file, which shows that the change was saved and not just made in memory.
    EXPECT_EQ(read_state(dir_ / "state.json").value().settings.orilo_binary, std::nullopt);
}

TEST_F(AccountTest, UsageAgeOverTime) {
    start_signed_in();
    const MonotonicInstant report = mono_;
    struct Case {
        int seconds;
        const char* text;
    };
    // The pairs sit on both sides of each change of unit. Minutes are rounded down: 119 s is still
    // 1 min, 120 s is 2.
    const Case cases[] = {{9, "Updated just now"},    {10, "Updated 10 s ago"},
                          {59, "Updated 59 s ago"},   {60, "Updated 1 min ago"},
                          {119, "Updated 1 min ago"}, {120, "Updated 2 min ago"}};
    for (const Case& c : cases) {
        mono_ = report + std::chrono::seconds(c.seconds);
        app_->account().update_usage_age();
        EXPECT_EQ(w().usage_updated_text(), c.text) << c.seconds;
    }
    // The report has reached an age of 120 s, well past the 30 s at which a shown panel refreshes.
    // Nothing starts because the view was never switched to the panel.
    EXPECT_FALSE(w().usage_refreshing()) << "the panel is not shown";
    EXPECT_EQ(runs_of("estado"), 1) << "only the start-up check";
}

TEST_F(AccountTest, TheShownPanelRefreshesAfterThirtySeconds) {
    start_signed_in();
    // The start-up run must be over and counted before `before` is taken, or the later comparison
    // could be off by one.
    wait_for_runs_of("estado");
    const int before = runs_of("estado");
    const MonotonicInstant report = mono_;
    w().write_view(2);
    mono_ = report + 29s;
    app_->account().update_usage_age();
    EXPECT_FALSE(w().usage_refreshing());

    // The delay keeps the refresh running while the two calls below try to start another. The new
    // plan name shows that its answer was applied.
    scenario({{"estado", {{{"sleep_ms", 300}}, session(true), status("Team", kFullUsage)}}});
    // The limit is inclusive: 29 s starts nothing, exactly 30 s does.
    mono_ = report + 30s;
    app_->account().update_usage_age();
    EXPECT_TRUE(w().usage_refreshing());
    mono_ = report + 31s;
    app_->account().update_usage_age();
    app_->account().refresh_usage();
    ASSERT_TRUE(wait_until([&] { return !w().usage_refreshing(); }));
    EXPECT_EQ(runs_of("estado"), before + 1) << "one refresh at a time";
    EXPECT_EQ(w().account_plan(), "Team");
    // The clock stands at 31 s after the first report, so this text shows that the age now counts
    // from the new one.
    EXPECT_EQ(w().usage_updated_text(), "Updated just now");
}

TEST_F(AccountTest, OpeningThePanelRefreshesAReportOlderThanFiveSeconds) {
    start_signed_in();
    wait_for_runs_of("estado");
    const int before = runs_of("estado");
    const MonotonicInstant report = mono_;
    mono_ = report + 3s;
    // The age decides here, with a lower limit than the 30 s of the periodic refresh: 3 s is
    // recent enough, 6 s is not.
    app_->account().usage_opened();
    EXPECT_FALSE(w().usage_refreshing());
    mono_ = report + 6s;
    app_->account().usage_opened();
    EXPECT_TRUE(w().usage_refreshing());
    ASSERT_TRUE(wait_until([&] { return !w().usage_refreshing(); }));
    EXPECT_EQ(runs_of("estado"), before + 1);
}

TEST_F(AccountTest, NoRefreshUnlessSignedIn) {
    scenario({{"estado", {session(false, "")}}});
    start();
    ASSERT_TRUE(wait_until([&] { return settled_state(); }));
    wait_for_runs_of("estado");
    const int before = runs_of("estado");
    // Both ways to ask for a refresh are tried. Neither may set the refreshing flag or start a
    // client while the account is signed out.
    app_->account().refresh_usage();
    app_->account().usage_opened();
    EXPECT_FALSE(w().usage_refreshing());
    EXPECT_EQ(runs_of("estado"), before);
}

// A refresh that fails reruns the checks; with a check slower than a second, restarting the
// refresh on every tick would replace each check before it answers.
TEST_F(AccountTest, AFailedRefreshIsRetriedOnlyAfterThirtySecondsAndTheCheckIsApplied) {
    start_signed_in();
    wait_for_runs_of("estado");
    const int before = runs_of("estado");
    const MonotonicInstant report = mono_;
    w().write_view(2);

    scenario({{"estado", {{{"stderr", "network down"}}, {{"exit", 1}}}}});
    mono_ = report + 30s;
    app_->account().update_usage_age();
    ASSERT_TRUE(w().usage_refreshing());
    // The fake learns the path of the record from the scenario, so a run that appears there has
    // already read its answer and the scenario can be replaced.
    ASSERT_TRUE(wait_until([&] { return runs_of("estado") == before + 1; }));
    // The check that the failure starts answers slowly.
    scenario({{"estado", {{{"sleep_ms", 1500}}, session(true), status("Team", kFullUsage)}}});
    ASSERT_TRUE(wait_until([&] { return !w().usage_refreshing(); }));
    ASSERT_TRUE(wait_until([&] { return runs_of("estado") == before + 2; }))
        << "the failure reran the checks";

    // The ticks from 31 to 59 s all fall within 30 s of the failed attempt, though the last good
    // report is older than 30 s by then. The wait is thus measured from the attempt, not from the
    // report.
    for (int s = 31; s < 60; ++s) {
        mono_ = report + std::chrono::seconds(s);
        app_->account().update_usage_age();
        EXPECT_FALSE(w().usage_refreshing()) << s;
    }
    EXPECT_EQ(runs_of("estado"), before + 2);
    // The attempt was at 30 s, so 30 + 30 = 60 s is the first moment at which another may start.
    mono_ = report + 60s;
    app_->account().update_usage_age();
    EXPECT_TRUE(w().usage_refreshing()) << "retried 30 s after the failed attempt";

    // The first report said "Pro", so "Team" can only come from an answer given after the failure.
    ASSERT_TRUE(wait_until([&] { return w().account_plan() == "Team"; }));
    EXPECT_EQ(w().account_state(), 4);
}

TEST_F(AccountTest, ALateStatusAfterASignOutIsDropped) {
    start_signed_in();
    wait_for_runs_of("estado");
    // The status sleeps for 400 ms while the sign-out answers at once, so the older request is the
    // one that answers last.
    scenario({{"estado", {{{"sleep_ms", 400}}, session(true), status("Pro", kFullUsage)}},
              {"salir", {event_line({{"event", "logged_out"}, {"message", "Bye."}})}}});
    app_->account().run_checks();
    app_->account().sign_out();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    EXPECT_EQ(w().account_error(), "") << "what the client says on success is no error note";
    EXPECT_EQ(w().account_email(), "");
    // Lets the delayed status end and arrive. Without this the checks below would run before there
    // was anything to drop.
    wait_for_runs_of("estado");
    EXPECT_EQ(w().account_state(), 1);
    EXPECT_EQ(w().account_email(), "");
    EXPECT_EQ(w().account_plan(), "");
}

// A check that finds no client is still a new check: the answer of the one before it is
// dropped, so it cannot sign the screens in over the missing-client page.
TEST_F(AccountTest, ACheckThatFindsNoClientDropsTheCheckBeforeIt) {
    scenario({{"estado", {{{"sleep_ms", 400}}, session(true), status("Pro", kFullUsage)}}});
    start();
    // The run must have started, or the new path would be set before there was an earlier check to
    // drop.
    ASSERT_TRUE(wait_until([&] { return runs_of("estado") == 1; }));
    app_->preferences().set_orilo_binary("/nonexistent/orilo");
    EXPECT_EQ(w().account_state(), 3);
    wait_for_runs_of("estado");
    EXPECT_EQ(w().account_state(), 3);
    EXPECT_EQ(w().account_error(),
              "The orilo binary set in Settings does not exist: /nonexistent/orilo");
    EXPECT_EQ(w().account_email(), "");
}

TEST_F(AccountTest, ALateSignedOutDoesNotEndAWaitingSignIn) {
    scenario({{"estado", {session(false, "")}}});
    start();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    wait_for_runs_of("estado");
    // The status answers after 400 ms, when the sign-in is already waiting. The login then sleeps
    // for 5 s, so it is still waiting when that answer arrives.
    scenario({{"estado", {{{"sleep_ms", 400}}, session(false, "")}},
              {"login",
               {event_line({{"event", "authorize_url"}, {"url", "https://orilo.example/a"}}),
                {{"sleep_ms", 5000}}}}});
    app_->account().run_checks();
    app_->account().sign_in();
    EXPECT_EQ(w().account_state(), 2);
    ASSERT_TRUE(wait_until([&] { return !w().sign_in_url().isEmpty(); }));
    wait_for_runs_of("estado");
    EXPECT_EQ(w().account_state(), 2);
    // Ends the login client, which would otherwise sleep on.
    window_->cancel_sign_in();
}

TEST_F(AccountTest, SignInThroughTheBrowser) {
    scenario({{"estado", {session(false, "")}}});
    start();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    opened();
    // The status changes to signed in as well, because a finished sign-in runs the checks again
    // and they bring the plan.
    scenario({{"estado", {session(true, "\u00dfigrid@example.de"), status("Pro", kFullUsage)}},
              {"login",
               {event_line({{"event", "authorize_url"}, {"url", "https://orilo.example/a?c=1"}}),
                {{"sleep_ms", 200}},
                event_line({{"event", "logged_in"}, {"email", "\u00dfigrid@example.de"}})}}});
    window_->sign_in();
    EXPECT_EQ(w().account_state(), 2);
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 4; }));
    EXPECT_EQ(w().sign_in_url(), "https://orilo.example/a?c=1");
    EXPECT_EQ(w().account_initial(), "SS");
    EXPECT_EQ(w().account_error(), "");
    ASSERT_TRUE(wait_until([&] { return w().account_plan() == "Pro"; })) << "the checks ran";
    // The address reached the browser once, with its query unchanged.
    EXPECT_EQ(opened(), "https://orilo.example/a?c=1\n");
}

TEST_F(AccountTest, AnAddressTheBrowserIsNotGivenShowsTheHandText) {
    scenario({{"estado", {session(false, "")}}});
    start();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    opened();
    scenario({{"login",
               {event_line({{"event", "authorize_url"}, {"url", "file:///etc/passwd"}}),
                {{"sleep_ms", 5000}}}}});
    app_->account().sign_in();
    ASSERT_TRUE(wait_until([&] { return !w().sign_in_url().isEmpty(); }));
    EXPECT_EQ(w().account_error(), "Could not open the browser. Open the address above by hand.");
    // The sign-in goes on waiting, since the address is shown and can still be opened by hand.
    EXPECT_EQ(w().account_state(), 2);
    // Gives a browser script time to write its line, so the empty result below means that none was
    // started.
    settle(200ms);
    EXPECT_EQ(opened(), "");
    app_->account().cancel_sign_in();
}

TEST_F(AccountTest, ASecondSignInStopsTheFirstAndCancelEndsAtOnce) {
    scenario({{"estado", {session(false, "")}}});
    start();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    scenario({{"login",
               {event_line({{"event", "authorize_url"}, {"url", "https://orilo.example/a"}}),
                {{"sleep_ms", 600}},
                event_line({{"event", "logged_in"}, {"email", "ada@example.com"}})}}});
    app_->account().sign_in();
    ASSERT_TRUE(wait_until([&] { return runs_of("login") == 1; }));
    app_->account().sign_in();
    ASSERT_TRUE(wait_until([&] { return runs_of("login") == 2; }));
    // In start order: `pids[0]` belongs to the sign-in that was replaced, `pids[1]` to the current
    // one.
    const std::vector<int> pids = pids_of("login");
    ASSERT_TRUE(wait_until([&] { return gone(pids[0]); })) << "the first client is killed";
    EXPECT_FALSE(gone(pids[1]));

    app_->account().cancel_sign_in();
    EXPECT_EQ(w().account_state(), 1) << "at once";
    ASSERT_TRUE(wait_until([&] { return gone(pids[1]); }));
    // Longer than the 600 ms after which either login would report success, so an event from a
    // client that was still alive would show by now.
    settle(800ms);
    EXPECT_EQ(w().account_state(), 1) << "no event follows";
}

TEST_F(AccountTest, AFailedSignOutStillSignsTheScreensOut) {
    start_signed_in();
    scenario({{"salir", {{{"stderr", "server said no"}}, {{"exit", 1}}}}});
    app_->account().sign_out();
    ASSERT_TRUE(wait_until([&] { return w().account_state() == 1; }));
    // The error appears beside state 1, not as state 3: the failure is told, but the account's
    // fields are cleared all the same.
    EXPECT_EQ(w().account_error(), "orilo code failed: server said no");
    EXPECT_EQ(w().account_email(), "");
    EXPECT_EQ(w().account_plan(), "");
    EXPECT_EQ(w().account_message(), "");
}

// With `with_line` false the report keeps its default `path_line`, which stands for a terminal
// that needs no change to its PATH.
client::TerminalLinkReport link_report(client::TerminalLinkOutcome::Kind kind, bool with_line) {
    client::TerminalLinkReport report;
    report.outcome.kind = kind;
    report.version = "2.4.0";
    report.folder = "~/.local/bin";
    if (with_line)
        report.path_line = "export PATH=\"$HOME/.local/bin:$PATH\"";
    return report;
}

TEST_F(AccountTest, APathHintWithALineStaysUntilDismissed) {
    scenario({});
    path_hint_hide_after_ = 50ms;
    start();
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::UpToDate, true));
    EXPECT_TRUE(w().path_hint_visible());
    EXPECT_EQ(w().path_hint_title(), "One line to use orilo in your terminal");
    EXPECT_EQ(w().path_hint_command(), "export PATH=\"$HOME/.local/bin:$PATH\"");
    // Six times the hide delay set above, so a timer started for this hint would have hidden it.
    settle(300ms);
    EXPECT_TRUE(w().path_hint_visible());

    window_->dismiss_path_hint();
    EXPECT_FALSE(w().path_hint_visible());
    EXPECT_TRUE(read_state(dir_ / "state.json").value().settings.path_hint_dismissed);

    // Never again: a later run only announces, and one that installed nothing shows nothing.
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::UpToDate, true));
    EXPECT_FALSE(w().path_hint_visible());
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::Updated, true));
    EXPECT_TRUE(w().path_hint_visible());
    // Once dismissed, the line is not offered again, even though this report carries one.
    EXPECT_EQ(w().path_hint_command(), "");
}

TEST_F(AccountTest, AHintWithoutALineHidesItself) {
    scenario({});
    // The real delay is checked here, because the test then replaces it with a short one.
    EXPECT_EQ(path_hint_hide_after, 9s);
    path_hint_hide_after_ = 50ms;
    start();
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::Updated, false));
    EXPECT_TRUE(w().path_hint_visible());
    EXPECT_EQ(w().path_hint_title(), "orilo 2.4.0 is now also available in your terminal");
    EXPECT_EQ(w().path_hint_text(), "Run `orilo` in the folder of a project.");
    ASSERT_TRUE(wait_until([&] { return !w().path_hint_visible(); }));

    // Dismissing it stores nothing.
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::Updated, false));
    window_->dismiss_path_hint();
    // The setting is stored for a dismissed hint with a line, and this one had none.
    EXPECT_FALSE(app_->store().data.settings.path_hint_dismissed);

    // The timer of a hint without a line does not hide a later one with a line.
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::Updated, false));
    app_->preferences().show_terminal_link_result(
        link_report(client::TerminalLinkOutcome::Kind::NewlyInstalled, true));
    // The second hint replaced the first well within its 50 ms. The pause lets that timer run out,
    // and the later hint must survive it.
    settle(300ms);
    EXPECT_TRUE(w().path_hint_visible());
}

TEST_F(AccountTest, AFailedLinkOnlyWritesALine) {
    scenario({});
    start();
    auto report = link_report(client::TerminalLinkOutcome::Kind::LinkFailed, true);
    report.outcome.message = "no space left";
    // Capturing starts after `start()`, so output from the start-up cannot mix with the one line
    // expected.
    testing::internal::CaptureStderr();
    app_->preferences().show_terminal_link_result(report);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orilo-desktop: the terminal orilo command was not updated: no space left\n");
    EXPECT_FALSE(w().path_hint_visible());
}

// A client shipped beside the program is installed and linked for the terminal; switching the
// option off and on runs the link again.
TEST_F(AccountTest, TheShippedClientIsLinkedAndAnnounced) {
    // The client is looked for in a folder named `orilo` beside the running program, which is this
    // test's own binary.
    const fs::path shipped = fs::read_symlink("/proc/self/exe").parent_path() / "orilo";
    fs::create_directories(shipped);
    fs::copy_file(FAKE_ORILO_PATH, shipped / "orilo", fs::copy_options::overwrite_existing);
    // Set before `start()`, because the link is made during the start-up. Both folders lie in the
    // test's own, so nothing outside it is installed or linked.
    setenv("ORILO_INSTALL_DIR", (dir_ / "install").c_str(), 1);
    setenv("ORILO_BIN_DIR", (dir_ / "bin").c_str(), 1);
    setenv("SHELL", "/bin/sh", 1);
    // A destructor also runs when an ASSERT leaves the test early. Otherwise the shipped folder,
    // which lies outside the test root, would stay behind for later tests to find.
    struct Cleanup {
        fs::path shipped;
        ~Cleanup() {
            fs::remove_all(shipped);
            unsetenv("ORILO_INSTALL_DIR");
            unsetenv("ORILO_BIN_DIR");
            unsetenv("SHELL");
        }
    } cleanup{shipped};

    scenario({});
    start([](Settings& s) { s.keep_terminal_orilo = true; });
    ASSERT_TRUE(wait_until([&] { return w().path_hint_visible(); }, 10s));
    EXPECT_EQ(w().path_hint_title(), "orilo 1.0.0 is now also available in your terminal");
    // The offered line must name the folder given in ORILO_BIN_DIR, not the usual one.
    EXPECT_NE(w().path_hint_command().toStdString().find((dir_ / "bin").string()),
              std::string::npos)
        << w().path_hint_command().toStdString();
    EXPECT_TRUE(fs::is_symlink(dir_ / "bin" / "orilo"));

    window_->set_keep_terminal_command(false);
    // Hidden by hand, so that the next wait cannot be satisfied by the hint that is already
    // showing.
    w().write_path_hint_visible(false);
    window_->set_keep_terminal_command(true);
    ASSERT_TRUE(wait_until([&] { return w().path_hint_visible(); }, 10s));
    // The second link installs nothing new, so the title offers the line instead of announcing a
    // version.
    EXPECT_EQ(w().path_hint_title(), "One line to use orilo in your terminal");
}

TEST_F(AccountTest, ThemeMotionAndTerminalSettingsAreStored) {
    scenario({});
    start();
    window_->set_dark(true);
    window_->set_reduced_motion(true);
    window_->set_keep_terminal_command(true);
    EXPECT_TRUE(w().theme()->dark());
    EXPECT_TRUE(w().theme()->reduced_motion());
    EXPECT_TRUE(w().keep_terminal_command());
    // Read right after the calls, with no event loop in between: each setting is in the file by
    // the time its call returns.
    Settings stored = read_state(dir_ / "state.json").value().settings;
    EXPECT_TRUE(stored.dark);
    EXPECT_TRUE(stored.reduced_motion);
    EXPECT_TRUE(stored.keep_terminal_orilo);
    window_->set_keep_terminal_command(false);
    EXPECT_FALSE(w().keep_terminal_command());
    EXPECT_FALSE(read_state(dir_ / "state.json").value().settings.keep_terminal_orilo);
}

}  // namespace
}  // namespace orilo::app
