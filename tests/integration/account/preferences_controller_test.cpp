/*
 * Drives a PreferencesController and compares the settings in memory, what the window shows and
 * the signals sent out. The fixture turns three signals into words in a log, and take_log empties
 * it, so a check sees only what came since the one before. The words are compared in order, so a
 * save must be announced before the follow-up work.
 */
#include "app/preferences_controller.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "i18n/languages.h"
#include "runtime/worker_runtime.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// The preferences alone: the settings in memory, and what they ask of the rest of the program
// as a log.
class Preferences : public ::testing::Test {
  protected:
    void SetUp() override {
        // The 20ms limit lets the hint run out quickly in a test.
        preferences_ = std::make_unique<PreferencesController>(
            window_, runtime_, poster_, settings_, PreferencesController::Limits{20ms});
        const auto logs = [this](const char* line) {
            return [this, line] { log_.push_back(line); };
        };
        QObject::connect(preferences_.get(), &PreferencesController::settings_changed,
                         logs("save"));
        QObject::connect(preferences_.get(), &PreferencesController::client_changed,
                         logs("checks"));
        QObject::connect(preferences_.get(), &PreferencesController::language_changed,
                         logs("lists"));
    }
    void TearDown() override {
        // The controller goes first, while the window and settings it was given still exist. The
        // language is shared by the process, so it is set back for the next test.
        preferences_.reset();
        i18n::set_current_language("en");
    }

    Log take_log() { return std::exchange(log_, {}); }

    Settings settings_;
    WorkerRuntime runtime_;
    QtMainThreadPoster poster_;
    ui::MainWindow window_;
    Log log_;
    std::unique_ptr<PreferencesController> preferences_;
};

TEST_F(Preferences, TheClientPathIsTrimmedStoredAndChecked) {
    const struct {
        const char* typed;
        std::optional<std::string> stored;
    } cases[] = {{"  /opt/orilo\t", "/opt/orilo"}, {"   ", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        preferences_->set_orilo_binary(c.typed);
        EXPECT_EQ(settings_.orilo_binary, c.stored);
        EXPECT_EQ(window_.orilo_binary_setting().toStdString(), c.stored.value_or(""));
        // Both signals come even when nothing changes: the third case finds the path already empty
        // after the second.
        EXPECT_EQ(take_log(), (Log{"save", "checks"}));
    }
}

TEST_F(Preferences, ALanguageIsStoredAndTheListsAreBuiltInIt) {
    preferences_->set_language("es");
    EXPECT_EQ(settings_.language, "es");
    EXPECT_EQ(i18n::current_language(), "es");
    EXPECT_EQ(window_.language_code(), QStringLiteral("es"));
    EXPECT_EQ(take_log(), (Log{"save", "lists"}));
}

TEST_F(Preferences, AHintWithoutALineHidesAfterItsLimitAndIsNotStored) {
    client::TerminalLinkReport report;
    report.outcome.kind = client::TerminalLinkOutcome::Kind::Updated;
    report.version = "2.4.0";
    report.folder = "~/.local/bin";
    preferences_->show_terminal_link_result(report);
    EXPECT_TRUE(window_.path_hint_visible());
    // qWaitFor keeps the event loop running so the hint can hide; 5000 ms is only the upper bound.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.path_hint_visible(); }, 5000));
    preferences_->dismiss_path_hint();
    EXPECT_FALSE(settings_.path_hint_dismissed);
    EXPECT_TRUE(take_log().empty());
}

}  // namespace
}  // namespace orilo::app
