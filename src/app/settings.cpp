// Settings and the terminal command option.

#include <QTimer>
#include <cstdio>

#include "app/app.h"
#include "app/path_hint.h"
#include "client/orilo_binary.h"
#include "client/terminal_link.h"
#include "runtime/worker_runtime.h"
#include "store/data_dir.h"
#include "store/text.h"

namespace orilo::app {

void App::set_dark(bool dark) {
    store_.data.settings.dark = dark;
    save_state();
    window().theme()->write_dark(dark);
}

void App::set_reduced_motion(bool reduced) {
    store_.data.settings.reduced_motion = reduced;
    save_state();
    window().theme()->write_reduced_motion(reduced);
}

// A path of spaces alone counts as none: it is stored as nullopt and the window gets an empty
// text. The checks run last, once the new setting is in the store.
void App::set_orilo_binary(std::string_view path) {
    const std::string trimmed(text::trim(path));
    store_.data.settings.orilo_binary =
        trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    save_state();
    window().write_orilo_binary_setting(qstr(trimmed));
    run_checks();
}

void App::set_keep_terminal_command(bool keep) {
    store_.data.settings.keep_terminal_orilo = keep;
    save_state();
    window().write_keep_terminal_command(keep);
    // Turning it off removes nothing an earlier run installed.
    if (keep)
        start_terminal_link();
}

void App::start_terminal_link() {
    if (!store_.data.settings.keep_terminal_orilo)
        return;
    const std::optional<std::filesystem::path> shipped = client::shipped_orilo_binary();
    // The task works on the directory that holds the binary, so a path without a parent is of no
    // use here.
    if (!shipped || !shipped->has_parent_path())
        return;
    const client::TerminalLinkDirs dirs = client::terminal_link_dir(home_dir_or_dot());
    // The report comes back through the poster, and the posted function looks the app up with
    // with_app when it runs. Nothing captures this, so the task does not depend on the App
    // outliving it.
    runtime_.spawn(client::terminal_link_task(
        shipped->parent_path(), dirs,
        [poster = poster_](client::TerminalLinkReport report) mutable {
            poster.post([report = std::move(report)] {
                App::with_app([&](App& app) { app.show_terminal_link_result(report); });
            });
        }));
}

void App::show_terminal_link_result(const client::TerminalLinkReport& report) {
    if (report.outcome.kind == client::TerminalLinkOutcome::Kind::LinkFailed) {
        std::fputs(link_failure_line(report.outcome.message).c_str(), stderr);
        return;
    }
    const std::optional<PathHint> hint =
        path_hint_for(report, store_.data.settings.path_hint_dismissed);
    if (!hint)
        return;
    ui::MainWindow& w = window();
    w.write_path_hint_title(qstr(hint->title));
    w.write_path_hint_text(qstr(hint->text));
    w.write_path_hint_command(qstr(hint->command));
    // Kept for dismiss_path_hint(), which remembers the dismissal for good only if the hint had a
    // command.
    showing_path_line_ = hint->has_command;
    w.write_path_hint_visible(true);
    // Each shown hint gets its own serial, and the timer carries it. If hint 2 replaces hint 1
    // before the delay ends, the timer of 1 finds the serial at 2 and leaves the newer hint
    // visible.
    const std::uint64_t serial = ++path_hint_serial_;
    // A hint with a line stays until the user dismisses it.
    if (!hint->has_command) {
        QTimer::singleShot(path_hint_hide_after_, [serial] {
            App::with_app([&](App& app) { app.hide_path_hint(serial); });
        });
    }
}

void App::hide_path_hint(std::uint64_t serial) {
    // The timer may fire when there is no window, so window_ is tested before window() is used.
    if (window_ && serial == path_hint_serial_)
        window().write_path_hint_visible(false);
}

// Applies to timers started from now on; one already running keeps its delay.
void App::set_path_hint_hide_after(std::chrono::milliseconds delay) {
    path_hint_hide_after_ = delay;
}

void App::dismiss_path_hint() {
    // Makes a hide timer that is still pending stale, so it cannot hide a later hint.
    ++path_hint_serial_;
    window().write_path_hint_visible(false);
    if (!showing_path_line_)
        return;
    showing_path_line_ = false;
    store_.data.settings.path_hint_dismissed = true;
    save_state();
}

}  // namespace orilo::app
