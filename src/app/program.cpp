#include "app/program.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "acp/agent_types.h"
#include "app/app.h"
#include "app/stop_signals.h"
#include "app/store_loading.h"
#include "app/window_geometry.h"
#include "app/window_raise.h"
#include "i18n/languages.h"
#include "runtime/worker_runtime.h"
#include "store/data_dir.h"
#include "store/peek_settings.h"
#include "store/store.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;

// Beyond the clients' graces: for the last one killed to be reaped.
constexpr std::chrono::milliseconds kLastReapMargin = 500ms;

void restore_geometry(QQuickWindow& window, const std::optional<WindowGeometry>& saved) {
    if (!saved)
        return;
    std::vector<Rect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        screens.push_back({double(g.x()), double(g.y()), double(g.width()), double(g.height())});
    }
    const Restore restore = what_to_restore(*saved, screens);
    if (restore.size)
        window.resize(static_cast<int>(restore.width), static_cast<int>(restore.height));
    if (restore.position)
        window.setPosition(saved->x, saved->y);
}

// The saved place, theme and language, shown before the store has loaded: nothing moves or
// changes colour once it has.
void show_saved_look(ui::MainWindow& window, const Settings& settings) {
    restore_geometry(*window.window(), settings.window);
    window.theme()->write_dark(settings.dark);
    window.theme()->write_reduced_motion(settings.reduced_motion);
    i18n::set_current_language(i18n::choose_language(settings.language));
    // A failure is said when the controller selects the language again.
    (void)window.select_translation(i18n::current_language());
}

// The window stays open, telling what is not saved; quit anyway closes it again.
void ask_before_quitting(ui::MainWindow& window, const App& app,
                         const std::shared_ptr<bool>& quit_unsaved) {
    QStringList unsaved;
    for (const std::string& name : app.unsaved_names())
        unsaved.append(QString::fromStdString(name));
    window.quit_question()->ask(unsaved, QString::fromStdString(app.last_save_error()),
                                [quit_unsaved, shown = window.window()](bool quit) {
                                    if (!quit)
                                        return;
                                    *quit_unsaved = true;
                                    shown->close();
                                });
}

void raise_window(QQuickWindow& window) {
    window.show();
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.raise();
    window.requestActivate();
}

}  // namespace

Status<std::string> run_program(const ProgramHooks& hooks) {
    std::unique_ptr<WorkerRuntime> runtime;
    try {
        runtime = std::make_unique<WorkerRuntime>();
    } catch (const std::exception& e) {
        return fail(std::string("the worker runtime could not start: ") + e.what());
    }

    const std::filesystem::path dir = data_dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        const std::string reason = ec ? ec.message() : std::string("not a folder");
        runtime->shutdown(1s);
        return fail("could not create the data folder " + dir.string() + ": " + reason);
    }
    // Held until the program returns, the last saves done.
    auto claimed = claim_data_folder(dir);
    if (!claimed || !*claimed) {
        runtime->shutdown(1s);
        if (!claimed)
            return fail(std::move(claimed).error());
        std::fprintf(stderr, "orilo-desktop: already running on %s; its window was raised\n",
                     dir.c_str());
        return Unit{};
    }
    const DataFolderLock lock = std::move(**claimed);

    // The window is made and drawn while the store loads.
    StoreLoading loading(dir, hooks.load_store);
    std::optional<Settings> look = peek_settings(dir / "state.json");
    if (!look)
        look = loading.wait().data.settings;

    auto created = ui::MainWindow::create();
    if (!created) {
        runtime->shutdown(1s);
        return fail(created.error().toStdString());
    }
    std::unique_ptr<ui::MainWindow> window = std::move(created).value();
    show_saved_look(*window, *look);

    // Set by the user's choice to quit without what cannot be saved, or by a stop signal,
    // which asks nobody: the session may be ending.
    auto quit_unsaved = std::make_shared<bool>(false);
    // The controller comes once the store is there and the first frame drawn. Until then the
    // sign-in layer covers the window, checking, and takes every press and key.
    std::shared_ptr<App> app;
    const auto start = [&](Store store) {
        if (!window->window()->isVisible())
            return;  // closed while loading: nothing changed, nothing to save
        app = App::create(*window, *runtime, std::move(store));
        window->set_close_handler([app, quit_unsaved, main_window = window.get()] {
            if (!*quit_unsaved && !app->save_before_quit()) {
                ask_before_quitting(*main_window, *app, quit_unsaved);
                return ui::MainWindow::CloseAnswer::keep_shown;
            }
            app->save_on_exit();
            return ui::MainWindow::CloseAnswer::hide;
        });
        if (hooks.before_run)
            hooks.before_run(*window);
    };
    window->after_next_frame([&] { loading.when_loaded(start); });

    auto stop_signals = std::make_unique<StopSignals>([shown = window->window(), quit_unsaved] {
        *quit_unsaved = true;
        shown->close();
    });
    auto raise_listener =
        RaiseListener::listen(dir, [shown = window->window(), raised = hooks.raised] {
            raise_window(*shown);
            if (raised)
                raised();
        });
    if (!raise_listener)
        std::fprintf(stderr, "orilo-desktop: a second start cannot raise this window: %s\n",
                     raise_listener.error().c_str());
    if (hooks.before_show)
        hooks.before_show(*window);
    const Status<QString> ran = window->run();
    loading.stop();
    if (app)
        app->poster().set_loop_running(false);
    stop_signals.reset();
    if (raise_listener)
        raise_listener->reset();
    if (!ran || !app) {
        window->set_close_handler(nullptr);
        App::slot().reset();
        app.reset();
        window.reset();
        runtime->shutdown(1s);
        if (!ran)
            return fail(ran.error().toStdString());
        return Unit{};
    }

    app->save_on_exit();
    // The sessions just told to stop end their clients: each has the time to end with its
    // input, then after SIGTERM, before its process group is killed. A client may need that
    // time to save its own work.
    const acp::SessionTimings timings;
    runtime->wait_for_holds(timings.stop_grace + timings.term_grace + kLastReapMargin);
    // What could not be saved gets one more try after that wait; what still is not saved is
    // lost, and the exit status must not say all went well.
    const bool saved = app->all_saved() || app->retry_unsaved_at_exit();
    runtime->shutdown(1s);

    window->set_close_handler(nullptr);
    App::slot().reset();
    app.reset();
    window.reset();
    if (!saved)
        return fail(std::string("some changes could not be saved and are lost"));
    return Unit{};
}

}  // namespace orilo::app
