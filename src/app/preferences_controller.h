#pragma once

// The preferences: theme, motion, the client's path, the terminal command with its hint, and
// the language. They are stored with the settings and shown by the window at once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/main_thread_poster.h"
#include "app/path_hint.h"
#include "app/window_ref.h"
#include "client/terminal_link_report.h"
#include "store/records.h"

namespace orilo {
class WorkerRuntime;
}  // namespace orilo

namespace orilo::app {

class PreferencesController {
  public:
    struct Limits {
        // How long a hint without a command line stays.
        std::chrono::milliseconds path_hint_hide_after = app::path_hint_hide_after;
    };
    // What the preferences need of the rest of the program.
    struct Links {
        // Runs f with this controller on the main thread while it still lives.
        std::function<void(std::function<void(PreferencesController&)>)> with_self;
        std::function<void()> save_state;
        // The client's path changed: the account checks run again.
        std::function<void()> client_changed;
        // The language changed: every list is built again in it.
        std::function<void()> language_changed;
    };

    // settings: the stored settings, which outlive this controller.
    PreferencesController(ui::MainWindow& window, WorkerRuntime& runtime, QtMainThreadPoster poster,
                          Settings& settings, Limits limits, Links links);
    PreferencesController(const PreferencesController&) = delete;
    PreferencesController& operator=(const PreferencesController&) = delete;

    // Shows the stored settings.
    void show();
    void set_dark(bool dark);
    void set_reduced_motion(bool reduced);
    void set_orilo_binary(std::string_view path);
    void set_keep_terminal_command(bool keep);
    void dismiss_path_hint();
    void start_terminal_link();
    void show_terminal_link_result(const client::TerminalLinkReport& report);
    void apply_language();
    void set_language(std::string_view code);

  private:
    void hide_path_hint(std::uint64_t serial);

    WindowRef window_;
    WorkerRuntime& runtime_;
    QtMainThreadPoster poster_;
    Settings& settings_;
    Limits limits_;
    Links links_;
    bool showing_path_line_ = false;
    // Counts the hints shown, so that the hide timer of one leaves a later one alone.
    std::uint64_t path_hint_serial_ = 0;
};

}  // namespace orilo::app
