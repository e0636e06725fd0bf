/*
 * Runs the whole program inside the test process, each time on a temporary data folder named
 * through an environment variable, and checks what the run leaves in the state file. Hooks reach
 * into the run: load_store can hold loading back, before_show sees the window as placed, and
 * before_run sets timers that close it or signal the process. run_program returns only when the
 * program has ended, so whatever should happen during a run is hung on a hook first. Folder names
 * carry the process id, which keeps test processes running side by side apart.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "app/app.h"
#include "store/state_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "ui/quit_question.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;

struct Seen {
    // Taken in before_show; stays a null rectangle if that hook is not reached.
    QRect geometry;
};

enum class Stop { close_window, sigterm };

// Runs the program on a data folder holding the given geometry; a timer closes the window or
// sends the program SIGTERM.
Seen run_with(const fs::path& dir, std::optional<WindowGeometry> stored,
              Stop stop = Stop::close_window) {
    // Each call starts from an empty folder, so nothing an earlier run saved carries over. The
    // folder is left in place afterwards, because callers read the saved state from it.
    fs::remove_all(dir);
    fs::create_directories(dir);
    AppData data;
    data.settings.window = stored;
    EXPECT_TRUE(write_state(dir / "state.json", data));
    // The environment belongs to the whole test process, so the variable is set just for the run
    // and removed right after it.
    setenv("ORILO_DOZODUV_DATA_DIR", dir.c_str(), 1);

    Seen seen;
    ProgramHooks hooks;
    hooks.before_show = [&](ui::MainWindow& window) {
        // What the window is shown with; the platform may still move it by its frame.
        seen.geometry = window.window()->geometry();
    };
    hooks.before_run = [&](ui::MainWindow& window) {
        QQuickWindow* shown = window.window();
        // The timer is set before the event loop runs and fires within it. With the window as its
        // context, it is dropped if the window goes first.
        QTimer::singleShot(200, shown, [shown, stop] {
            if (stop == Stop::sigterm)
                ::kill(::getpid(), SIGTERM);
            else
                shown->close();
        });
    };
    const Status<std::string> ran = run_program(hooks);
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    // No controller may outlive its run, since the next run in this process starts from the same
    // slot.
    EXPECT_FALSE(App::slot());
    return seen;
}

TEST(Program, RestoresOnlyAGeometryOfAtLeast900By600AndSavesOnClose) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-test-" + std::to_string(::getpid()));

    // With no stored geometry the program places the window itself; this placement is the baseline
    // for the runs below.
    const Seen first = run_with(dir, std::nullopt);
    const auto saved_first = read_state(dir / "state.json");
    ASSERT_TRUE(saved_first);
    ASSERT_TRUE(saved_first->settings.window);
    EXPECT_EQ(saved_first->settings.window->width, std::uint32_t(first.geometry.width()));

    // A width of 899 is one short while the height of 600 is enough: one side too small drops the
    // whole geometry, the position 40, 50 included.
    const Seen small = run_with(dir, WindowGeometry{40, 50, 899, 600});
    EXPECT_EQ(small.geometry, first.geometry);

    // Exactly 900 by 600 is accepted, and a window partly off the left edge keeps its negative x.
    const Seen restored = run_with(dir, WindowGeometry{-20, 30, 900, 600});
    EXPECT_EQ(restored.geometry, QRect(-20, 30, 900, 600));
    const auto saved = read_state(dir / "state.json");
    ASSERT_TRUE(saved);
    ASSERT_TRUE(saved->settings.window);
    EXPECT_EQ(saved->settings.window->width, 900u);
    EXPECT_EQ(saved->settings.window->height, 600u);
    // Just the sign is checked, since the platform may have moved the window by its frame before
    // the save.
    EXPECT_LT(saved->settings.window->x, 0);

    // The screen it was on is gone: the size comes back, the position does not.
    const Seen elsewhere = run_with(dir, WindowGeometry{5000, 4000, 1000, 700});
    EXPECT_EQ(elsewhere.geometry.size(), QSize(1000, 700));
    EXPECT_EQ(elsewhere.geometry.topLeft(), first.geometry.topLeft());
    fs::remove_all(dir);
}

// A size no screen can show (hand-edited, or saved by a broken build) opens the window as big
// as its screen, and that is what is saved back.
TEST(Program, AHugeSavedSizeOpensNoBiggerThanTheScreen) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-huge-" + std::to_string(::getpid()));
    // Asked outside a run, so a QGuiApplication must already exist when this test starts.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (const WindowGeometry stored :
         {WindowGeometry{0, 0, 32767, 32767}, WindowGeometry{10, 20, 4000, 700}}) {
        const Seen huge = run_with(dir, stored);
        // Each side is capped on its own: on a screen of 1920 by 1080, a stored 4000 by 700 opens
        // as 1920 by 700.
        const QSize expected(std::min<int>(stored.width, screen.width()),
                             std::min<int>(stored.height, screen.height()));
        EXPECT_EQ(huge.geometry.size(), expected);
        const auto saved = read_state(dir / "state.json");
        ASSERT_TRUE(saved);
        ASSERT_TRUE(saved->settings.window);
        EXPECT_EQ(saved->settings.window->width, std::uint32_t(expected.width()));
        EXPECT_EQ(saved->settings.window->height, std::uint32_t(expected.height()));
    }
    fs::remove_all(dir);
}

TEST(Program, SigtermClosesLikeTheWindowAndSaves) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-sigterm-" + std::to_string(::getpid()));
    // No geometry goes in, so finding one in the state afterwards shows that the exit save ran.
    run_with(dir, std::nullopt, Stop::sigterm);
    const auto saved = read_state(dir / "state.json");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->settings.window);
    fs::remove_all(dir);
}

TEST(Program, ArchivesAndDeletesStillFadingWhenTheWindowClosesAreKept) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-fading-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    AppData data;
    data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
    // Each conversation meets a different end: "gone" is deleted, "kept" is archived, and "moved"
    // loses its project "p2".
    for (const char* id : {"gone", "kept", "moved"}) {
        Conversation c;
        c.id = id;
        c.project_id = std::string(id) == "moved" ? "p2" : "general";
        c.title = id;
        data.conversations.push_back(c);
    }
    ASSERT_TRUE(write_state(dir / "state.json", data));
    setenv("ORILO_DOZODUV_DATA_DIR", dir.c_str(), 1);

    ProgramHooks hooks;
    hooks.before_run = [](ui::MainWindow& window) {
        // Closed at once, while the rows are still fading out.
        QTimer::singleShot(0, window.window(), [shown = window.window()] {
            App::with_app([](App& app) {
                // The flag decides the outcome: true deletes the conversation, false archives it.
                app.workspace().remove_conversation("gone", true);
                app.workspace().remove_conversation("kept", false);
                // With false the project goes but its conversation stays, and is expected in
                // "general" afterwards.
                app.workspace().delete_project("p2", false);
            });
            // Closing in the same callback leaves the event loop no turn in between, so the
            // removals reach the save without their fades having run out.
            shown->close();
        });
    };
    const Status<std::string> ran = run_program(hooks);
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    ASSERT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());

    const auto saved = read_state(dir / "state.json");
    ASSERT_TRUE(saved);
    // Three went in and one was deleted; the other two keep their order.
    ASSERT_EQ(saved->conversations.size(), 2u);
    EXPECT_EQ(saved->conversations[0].id, "kept");
    EXPECT_TRUE(saved->conversations[0].archived);
    EXPECT_EQ(saved->conversations[1].id, "moved");
    EXPECT_EQ(saved->conversations[1].project_id, "general");
    ASSERT_EQ(saved->projects.size(), 1u);
    EXPECT_EQ(saved->projects[0].id, "general");
    fs::remove_all(dir);
}

// A disk that refuses the exit save. A close asks first, naming what is not saved; quitting
// anyway fails the exit, the old state whole and no temporary file left; keeping the window
// open keeps everything, saved by the next close once there is room. A stop signal asks
// nothing.
TEST(Program, AnExitSaveThatFailsAsksBeforeQuittingAndFailsTheExit) {
    // How each case ends the run; keep_open_then_room closes twice, once with the disk full and
    // once with room.
    enum class Close { quit_anyway, keep_open_then_room, sigterm };
    struct Case {
        const char* name;
        Close close;
        bool asked;
        // Whether the run should end well with the new state written; if not, it must report an
        // error and leave the old file as it was.
        bool saved;
    };
    const Case cases[] = {
        {"quit anyway", Close::quit_anyway, true, false},
        {"keep open, then room again", Close::keep_open_then_room, true, true},
        {"a stop signal", Close::sigterm, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir =
            fs::temp_directory_path() / ("orilo-program-full-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(write_state(dir / "state.json", AppData{}));
        const std::string before = testing_support::read_file(dir / "state.json");
        setenv("ORILO_DOZODUV_DATA_DIR", dir.c_str(), 1);

        // Optional, so that the limit can begin inside the run, after the starting state has been
        // written, and be lifted by a reset.
        std::optional<testing_support::FileSizeLimit> full;
        int asked = 0;
        QStringList unsaved;
        QString reason;
        bool shown_after_keep_open = false;
        ProgramHooks hooks;
        hooks.before_run = [&](ui::MainWindow& window) {
            // Room for the old state only: the exit save adds the "general" project and the
            // window's geometry.
            full.emplace(before.size());
            QQuickWindow* shown = window.window();
            ui::QuitQuestion* question = window.quit_question();
            QObject::connect(question, &ui::QuitQuestion::changed, shown, [&, shown, question] {
                // Changes that find the question closed are passed over, so the count covers just
                // those that find it open.
                if (!question->open())
                    return;
                ++asked;
                // Copied now, because the checks come after the program has ended.
                unsaved = question->unsaved();
                reason = question->reason();
                // Answered as a user would, on the question's own buttons.
                QTimer::singleShot(0, shown, [&, shown] {
                    const bool quit = c.close == Close::quit_anyway;
                    QObject* button = shown->contentItem()->findChild<QObject*>(
                        quit ? "quit_anyway_button" : "keep_open_button");
                    ASSERT_TRUE(button);
                    QMetaObject::invokeMethod(button, "click");
                    // Quitting anyway ends the program by itself, so no second close is needed.
                    if (quit)
                        return;
                    // The 50 ms give a window that was closing after all the time to vanish, so
                    // that being visible afterwards means it was really kept. The limit is lifted
                    // before the second close; otherwise that save would fail too and the question
                    // would come again.
                    QTimer::singleShot(50, shown, [&, shown] {
                        shown_after_keep_open = shown->isVisible();
                        full.reset();
                        shown->close();
                    });
                });
            });
            QTimer::singleShot(0, shown, [shown, &c] {
                if (c.close == Close::sigterm)
                    ::kill(::getpid(), SIGTERM);
                else
                    shown->close();
            });
        };
        const Status<std::string> ran = run_program(hooks);
        // Lifts the limit for the cases that did not do so during the run; after an earlier reset
        // this does nothing.
        full.reset();
        unsetenv("ORILO_DOZODUV_DATA_DIR");

        // Exactly one question, even when the window is closed twice: the second close has room to
        // save and must not ask.
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(unsaved, QStringList{"The projects, conversations and settings"});
            EXPECT_FALSE(reason.isEmpty());
        }
        if (c.close == Close::keep_open_then_room) {
            EXPECT_TRUE(shown_after_keep_open);
        }
        // A temporary file left by the failed save would show up here as a third name.
        EXPECT_EQ(testing_support::names_in(dir), (std::vector<std::string>{"lock", "state.json"}));
        if (c.saved) {
            EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
            const auto saved = read_state(dir / "state.json");
            ASSERT_TRUE(saved);
            EXPECT_TRUE(saved->settings.window);
        } else {
            ASSERT_FALSE(ran.ok());
            EXPECT_EQ(ran.error(), "some changes could not be saved and are lost");
            EXPECT_EQ(testing_support::read_file(dir / "state.json"), before);
        }
        fs::remove_all(dir);
    }
}

// The window opens where it was left, in its theme, covered while the store loads; then the
// controller comes with what the folder holds.
TEST(Program, ShowsTheWindowBeforeTheStoreHasLoaded) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-early-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    AppData data;
    Conversation kept;
    kept.id = "kept";
    kept.project_id = "general";
    kept.title = "Kept";
    data.conversations.push_back(kept);
    data.settings.window = WindowGeometry{-20, 30, 1000, 700};
    data.settings.dark = true;
    ASSERT_TRUE(write_state(dir / "state.json", data));
    setenv("ORILO_DOZODUV_DATA_DIR", dir.c_str(), 1);

    // Holds the store back until the window has drawn. A program that loaded first and drew later
    // would get no frame until the fallback timer opens the gate, and the test would then fail.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    bool gate_open = false;
    const auto open_gate = [&] {
        // Both the first frame and the fallback timer call this, and setting a promise twice
        // throws. The exchange lets the first call through alone; both come on the window's
        // thread, so a plain bool is enough.
        if (!std::exchange(gate_open, true))
            gate.set_value();
    };
    // Atomic because the loading hook sets it on another thread: it blocks there while the
    // window's thread goes on drawing.
    std::atomic<bool> loading{false};
    bool drawn_while_loading = false;
    QRect placed;
    bool dark_at_first = false;
    bool loaded_all = false;

    ProgramHooks hooks;
    hooks.load_store = [&](const fs::path& d) {
        loading = true;
        opened.wait();
        return Store::load(d);
    };
    hooks.before_show = [&](ui::MainWindow& window) {
        QQuickWindow* shown = window.window();
        placed = shown->geometry();
        // Connected for a single frame, because later ones may come once the controller exists and
        // would turn the flag back to false.
        QObject::connect(
            shown, &QQuickWindow::frameSwapped, shown,
            [&, shown] {
                // The frame counts just when loading has begun, no controller is there yet and the
                // window is really exposed on screen.
                drawn_while_loading = loading && !App::slot() && shown->isExposed();
                dark_at_first = window.theme()->dark();
                open_gate();
            },
            Qt::SingleShotConnection);
        // Never draws: the test fails, it does not hang.
        QTimer::singleShot(10'000, shown, open_gate);
    };
    hooks.before_run = [&](ui::MainWindow& window) {
        // By now the controller is in place, so the store can be asked for the conversation
        // written to the folder above.
        App::with_app([&](App& app) { loaded_all = app.store().find_conversation("kept"); });
        QTimer::singleShot(0, window.window(), [shown = window.window()] { shown->close(); });
    };
    const Status<std::string> ran = run_program(hooks);
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    ASSERT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    EXPECT_TRUE(drawn_while_loading);
    EXPECT_EQ(placed, QRect(-20, 30, 1000, 700));
    EXPECT_TRUE(dark_at_first);
    EXPECT_TRUE(loaded_all);
    fs::remove_all(dir);
}

// Closed before the store is there: the program ends well, with nothing to save.
TEST(Program, AWindowClosedWhileTheStoreLoadsEndsTheProgram) {
    const fs::path dir =
        fs::temp_directory_path() / ("orilo-program-closed-early-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(write_state(dir / "state.json", AppData{}));
    const std::string before = testing_support::read_file(dir / "state.json");
    setenv("ORILO_DOZODUV_DATA_DIR", dir.c_str(), 1);

    std::promise<void> closed;
    bool controller_made = false;
    ProgramHooks hooks;
    // Loading cannot finish until the window has been closed, which forces the order this test is
    // about.
    hooks.load_store = [opened = closed.get_future().share()](const fs::path& d) {
        opened.wait();
        return Store::load(d);
    };
    hooks.before_show = [&](ui::MainWindow& window) {
        QTimer::singleShot(0, window.window(), [&, shown = window.window()] {
            // The close comes before the release; the other way round, the store could arrive
            // first and a controller be made for a window still open.
            shown->close();
            closed.set_value();
        });
    };
    // Must not be reached: it would mean the program went on to its normal run after the close.
    hooks.before_run = [&](ui::MainWindow&) { controller_made = true; };
    const Status<std::string> ran = run_program(hooks);
    unsetenv("ORILO_DOZODUV_DATA_DIR");
    ASSERT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    EXPECT_FALSE(controller_made);
    EXPECT_FALSE(App::slot());
    // An exit save would have added the window's geometry, so equal bytes show that nothing was
    // written.
    EXPECT_EQ(testing_support::read_file(dir / "state.json"), before);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orilo::app
