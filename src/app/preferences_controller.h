#pragma once

// The preferences: theme, motion, the client's path, the terminal command with its hint, and
// the language. They are stored with the settings and shown by the window at once.

#include <QObject>
#include <chrono>
#include <cstdint>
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

class PreferencesController : public QObject {
    Q_OBJECT

  public:
    struct Limits {
        // How long a hint without a command line stays.
        std::chrono::milliseconds path_hint_hide_after = app::path_hint_hide_after;
    };
    // settings: the stored settings, which outlive this controller.
    PreferencesController(ui::MainWindow& window, WorkerRuntime& runtime, QtMainThreadPoster poster,
                          Settings& settings, Limits limits);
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

  signals:
    // The settings changed and are to be saved.
    void settings_changed();
    // The client's path changed.
    void client_changed();
    // The language changed, after the window took it.
    void language_changed();

  private:
    void hide_path_hint(std::uint64_t serial);

    WindowRef window_;
    WorkerRuntime& runtime_;
    QtMainThreadPoster poster_;
    Settings& settings_;
    Limits limits_;
    bool showing_path_line_ = false;
    // Counts the hints shown, so that the hide timer of one leaves a later one alone.
    std::uint64_t path_hint_serial_ = 0;
};

}  // namespace orilo::app
