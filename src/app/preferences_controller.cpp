/*
 * Applies each preference to the shared settings, announces the change by signal and writes the
 * new value to the window. The terminal link runs on the worker runtime and reports back through
 * the poster, so the window is touched only in the posted closure. Its hint is guarded by a serial
 * number that ties each hide timer to the hint that started it.
 */
#include "app/preferences_controller.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "app/row_variants.h"
#include "client/orilo_binary.h"
#include "client/terminal_link.h"
#include "i18n/language_menu.h"
#include "i18n/tr.h"
#include "runtime/worker_runtime.h"
#include "store/data_dir.h"
#include "store/text.h"

namespace orilo::app {

PreferencesController::PreferencesController(ui::MainWindow& window, WorkerRuntime& runtime,
                                             QtMainThreadPoster poster, Settings& settings,
                                             Limits limits)
    : window_(window),
      runtime_(runtime),
      poster_(std::move(poster)),
      settings_(settings),
      limits_(limits) {}

void PreferencesController::show() {
    ui::MainWindow& w = window_.get();
    w.theme()->write_dark(settings_.dark);
    w.theme()->write_reduced_motion(settings_.reduced_motion);
    w.write_orilo_binary_setting(qstr(settings_.orilo_binary.value_or(std::string())));
    w.write_keep_terminal_command(settings_.keep_terminal_orilo);
}

// The setting is assigned before the signal goes out, so a slot called directly already reads the
// new value. The other setters keep this order.
void PreferencesController::set_dark(bool dark) {
    settings_.dark = dark;
    emit settings_changed();
    window_.get().theme()->write_dark(dark);
}

void PreferencesController::set_reduced_motion(bool reduced) {
    settings_.reduced_motion = reduced;
    emit settings_changed();
    window_.get().theme()->write_reduced_motion(reduced);
}

// Text that is empty after trimming is stored as no path at all, not as an empty string, while the
// window shows the trimmed text. client_changed comes last, when both the setting and the window
// hold the new path.
void PreferencesController::set_orilo_binary(std::string_view path) {
    const std::string trimmed(text::trim(path));
    settings_.orilo_binary = trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
    emit settings_changed();
    window_.get().write_orilo_binary_setting(qstr(trimmed));
    emit client_changed();
}

void PreferencesController::set_keep_terminal_command(bool keep) {
    settings_.keep_terminal_orilo = keep;
    emit settings_changed();
    window_.get().write_keep_terminal_command(keep);
    // Turning it off removes nothing an earlier run installed.
    if (keep)
        start_terminal_link();
}

// Does nothing when the preference is off or no shipped binary with a parent folder is found.
void PreferencesController::start_terminal_link() {
    if (!settings_.keep_terminal_orilo)
        return;
    const std::optional<std::filesystem::path> shipped = client::shipped_orilo_binary();
    if (!shipped || !shipped->has_parent_path())
        return;
    const client::TerminalLinkDirs dirs = client::terminal_link_dir(home_dir_or_dot());
    // The task owns a copy of the poster, which shares the running flag with the original. The
    // QPointer is tested inside the posted closure, on the main thread, because the controller may
    // be destroyed between the report and its delivery.
    runtime_.spawn(client::terminal_link_task(
        shipped->parent_path(), dirs,
        [poster = poster_, self = QPointer(this)](client::TerminalLinkReport report) mutable {
            poster.post([self, report = std::move(report)] {
                if (self)
                    self->show_terminal_link_result(report);
            });
        }));
}

// A failed run only writes to standard error and leaves a hint already on screen as it is.
void PreferencesController::show_terminal_link_result(const client::TerminalLinkReport& report) {
    if (report.outcome.kind == client::TerminalLinkOutcome::Kind::LinkFailed) {
        std::fputs(link_failure_line(report.outcome.message).c_str(), stderr);
        return;
    }
    const std::optional<PathHint> hint = path_hint_for(report, settings_.path_hint_dismissed);
    if (!hint)
        return;
    ui::MainWindow& w = window_.get();
    w.write_path_hint_title(qstr(hint->title));
    w.write_path_hint_text(qstr(hint->text));
    w.write_path_hint_command(qstr(hint->command));
    showing_path_line_ = hint->has_command;
    w.write_path_hint_visible(true);
    // A new serial makes the timers of earlier hints stale. If hint 1 started a timer and hint 2
    // replaced it, the first timer arrives with 1, finds 2 and hides nothing.
    const std::uint64_t serial = ++path_hint_serial_;
    // A hint with a line stays until the user dismisses it.
    if (!hint->has_command) {
        QTimer::singleShot(limits_.path_hint_hide_after, this,
                           [this, serial] { hide_path_hint(serial); });
    }
}

// The window may be gone when the timer fires, so it is checked before use.
void PreferencesController::hide_path_hint(std::uint64_t serial) {
    if (window_.alive() && serial == path_hint_serial_)
        window_.get().write_path_hint_visible(false);
}

// Raising the serial also disarms a pending hide timer. The dismissal is remembered only if the
// hint carried a PATH line; closing a plain announcement does not suppress a later line. Clearing
// showing_path_line_ keeps a repeated dismissal from signalling another save.
void PreferencesController::dismiss_path_hint() {
    ++path_hint_serial_;
    window_.get().write_path_hint_visible(false);
    if (!showing_path_line_)
        return;
    showing_path_line_ = false;
    settings_.path_hint_dismissed = true;
    emit settings_changed();
}

// Sets the process-wide language first, then the window's translation, then the language menu,
// which is built from both the stored choice and the language in effect.
void PreferencesController::apply_language() {
    const std::optional<std::string> stored = settings_.language;
    i18n::set_current_language(i18n::choose_language(stored));
    const std::string current(i18n::current_language());

    ui::MainWindow& main_window = window_.get();
    // The bare interface (no window loaded) has no screens to translate.
    const bool has_screens = !QGuiApplication::topLevelWindows().isEmpty();
    if (auto selected = main_window.select_translation(current); !selected && has_screens)
        std::fputs(i18n::no_ui_translation_line(current, selected.error()).c_str(), stderr);

    const i18n::LanguageMenu menu = i18n::language_menu(stored, current, i18n::system_language());
    main_window.write_languages(language_model(menu.options));
    main_window.write_language_code(qstr(menu.code));
    main_window.write_language_name(qstr(menu.label));
}

// language_changed follows apply_language(), so listeners that build text on this signal already
// get the new language.
void PreferencesController::set_language(std::string_view code) {
    settings_.language = i18n::stored_language(code);
    emit settings_changed();
    apply_language();
    emit language_changed();
}

}  // namespace orilo::app
