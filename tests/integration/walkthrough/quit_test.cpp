// The program's quit with an agent client that takes its time: the real start-up and shutdown,
// with the fake client as `orilo` on PATH. The client ignores the end of its input, saves its
// work for two seconds once asked to end, and has started a program of its own. And the quit
// on a full disk, which asks first, answered by the keyboard and the pointer.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <QAccessible>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program.h"
#include "fake_orilo_scenario.h"
#include "store/state_file.h"
#include "support/file_size_limit.h"
#include "support/processes.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "window_driver.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

using testing_support::children_of;
using testing_support::group_members;
using testing_support::process_ended;

TEST(Quit, TheClientGetsItsGraceAndNothingOfItIsLeft) {
    testing_support::TempDir dir;
    const fs::path bin = dir.folder("bin");
    fs::copy_file(FAKE_ORILO_PATH, bin / "orilo");
    const fs::path work = dir.folder("work");
    const fs::path data_dir = dir.folder("data");
    const fs::path saved = dir / "client-saved";
    testing::FakeOriloScenario scenario(
        {{"session_id", "sess-1"},
         {"acp",
          {{"on",
            {{"session/prompt", json::array({{{"spawn", {"sleep", "3600"}}},
                                             {{"result", {{"stopReason", "end_turn"}}}}})}}},
           {"stdin_closed", "ignore"},
           {"sigterm", json::array({{{"sleep_ms", 2000}},
                                    {{"write_file", saved.string()}, {"text", "done"}}})}}}});
    const auto [name, value] = scenario.environment();
    setenv(name.c_str(), value.c_str(), 1);
    setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    setenv("HOME", dir.folder("home").c_str(), 1);
    setenv("ORILO_DOZODUV_DATA_DIR", data_dir.c_str(), 1);

    AppData data;
    data.projects = {{"general", "General", 1, true}};
    Conversation conversation;
    conversation.id = "c1";
    conversation.project_id = "general";
    conversation.title = "Save it";
    conversation.title_set = true;
    conversation.workdir = work.string();
    data.conversations = {conversation};
    data.settings.selected_conversation = "c1";
    data.settings.language = "en";
    data.settings.reduced_motion = true;
    data.settings.keep_terminal_orilo = false;
    data.settings.path_hint_dismissed = true;
    ASSERT_TRUE(write_state(data_dir / "state.json", data));

    int client = 0;
    int helper = 0;
    std::chrono::steady_clock::time_point closed;
    ProgramHooks hooks;
    hooks.before_run = [&](ui::MainWindow& window) {
        QTimer::singleShot(0, window.window(), [&] {
            App::with_app([](App& app) { app.turns().send_message("Start the helper"); });
            const bool started = testing_support::wait_until(
                [&] {
                    if (App::slot()->turns().running_ids().contains("c1"))
                        return false;
                    for (const json& run : scenario.runs()) {
                        if (run["argv"].back() == "acp")
                            client = run["pid"].get<int>();
                    }
                    const std::vector<int> children = children_of(client);
                    helper = children.empty() ? 0 : children.front();
                    return client > 0 && helper > 0;
                },
                15s);
            EXPECT_TRUE(started);
            closed = std::chrono::steady_clock::now();
            window.window()->close();
        });
    };
    const Status<std::string> ran = run_program(hooks);
    const auto quit_took = std::chrono::steady_clock::now() - closed;
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    ASSERT_TRUE(ran.ok()) << ran.error();
    ASSERT_GT(helper, 0);

    std::ifstream file(saved);
    std::string text;
    std::getline(file, text);
    EXPECT_EQ(text, "done");  // the client had the time to save
    EXPECT_TRUE(process_ended(client));
    EXPECT_TRUE(process_ended(helper));
    EXPECT_TRUE(group_members(client).empty());
    if (!process_ended(helper))
        ::kill(helper, SIGKILL);
    std::printf("[ quit ] %lld ms\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(quit_took).count()));
}

class QuitWithoutRoom : public WindowDriver {
  protected:
    QQuickItem* focused() const { return shown()->activeFocusItem(); }
    static QString accessible(QQuickItem* item, QAccessible::Text text = QAccessible::Name) {
        QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->text(text) : QString();
    }
    static QQuickItem* popup_of(QQuickItem* item) {
        for (QQuickItem* at = item; at; at = at->parentItem()) {
            if (at->inherits("QQuickPopupItem"))
                return at;
        }
        return nullptr;
    }
};

// A close that cannot save (the disk is full) keeps the window and asks, in the user's
// language: a dialog to a screen reader, named by its title, with the keyboard on Keep open;
// Tab goes round its two answers only, Escape keeps the window open. Asked again, Quit anyway
// by the pointer quits, and the run fails, the old state whole.
TEST_F(QuitWithoutRoom, AsksAsADialogThatTheKeyboardAnswers) {
    struct Case {
        const char* language;
        QString title, unsaved, keep_open, quit_anyway;
    };
    const Case cases[] = {
        {"en", "Some changes are not saved", "The projects, conversations and settings",
         "Keep open", "Quit anyway"},
        {"es", "Hay cambios sin guardar", "Los proyectos, las conversaciones y los ajustes",
         "Mantener abierta", "Salir de todos modos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        AppData data;
        data.settings.language = c.language;
        data.settings.reduced_motion = true;
        data.settings.keep_terminal_orilo = false;
        data.settings.path_hint_dismissed = true;
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        std::ifstream read(data_dir_ / "state.json");
        const std::string before{std::istreambuf_iterator<char>(read), {}};

        std::optional<testing_support::FileSizeLimit> full;
        bool quit_clicked = false;
        const auto drive = [&] {
            // Room for the old state only: the save at the close adds the window's geometry.
            full.emplace(before.size());
            shown()->close();
            QQuickItem* keep = named("keep_open_button");
            ASSERT_TRUE(keep) << "nothing asked";
            QQuickItem* quit = named("quit_anyway_button");
            QQuickItem* dialog = popup_of(keep);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(shown()->isVisible());
            // Drawn as a card that holds its answers, not as texts over the page.
            const QRectF card(0, 0, dialog->width(), dialog->height());
            for (QQuickItem* answer : {keep, quit})
                EXPECT_TRUE(card.contains(
                    answer->mapRectToItem(dialog, QRectF(0, 0, answer->width(), answer->height()))))
                    << "an answer stands outside the card of " << card.width() << "x"
                    << card.height();
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(dialog);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->role(), QAccessible::Dialog);
            EXPECT_EQ(node->text(QAccessible::Name), c.title);
            EXPECT_TRUE(accessible(dialog, QAccessible::Description).contains(c.unsaved));
            EXPECT_TRUE(with_text(QStringLiteral("• ") + c.unsaved, dialog));
            EXPECT_EQ(accessible(keep), c.keep_open);
            EXPECT_EQ(accessible(quit), c.quit_anyway);

            EXPECT_TRUE(wait_until([&] { return focused() == keep; }))
                << "the keyboard is not on Keep open";
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), quit);
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), keep) << "Tab left the question";
            key(Qt::Key_Backtab);
            EXPECT_EQ(focused(), quit);
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("keep_open_button"); }));
            EXPECT_TRUE(shown()->isVisible()) << "Escape did not keep the window open";

            shown()->close();
            quit = named("quit_anyway_button");
            ASSERT_TRUE(quit) << "not asked again";
            click(quit);
            quit_clicked = true;
        };
        const Status<std::string> ran = run_to_the_end([&] {
            drive();
            // Whatever failed there, the close that follows must not be asked for ever.
            if (shown()->isVisible())
                full.reset();
        });
        full.reset();
        EXPECT_TRUE(quit_clicked);
        ASSERT_FALSE(ran.ok());
        EXPECT_EQ(ran.error(), "some changes could not be saved and are lost");
        std::ifstream after(data_dir_ / "state.json");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    }
}

}  // namespace
}  // namespace orilo::app
