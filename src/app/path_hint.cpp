/*
 * Turns the report of a terminal link run into the hint to show, or into a line for standard error
 * when the run failed. Two independent questions shape the hint: whether something was installed
 * or updated, and whether there is a PATH line the user has not dismissed.
 */
#include "app/path_hint.h"

#include "i18n/tr.h"

namespace orilo::app {

using Kind = client::TerminalLinkOutcome::Kind;

std::optional<PathHint> path_hint_for(const client::TerminalLinkReport& report,
                                      bool line_dismissed) {
    const Kind kind = report.outcome.kind;
    if (kind == Kind::LinkFailed)
        return std::nullopt;
    // With neither an announcement nor a line there is no hint. For example, an Updated run
    // without a path line still announces itself, while a run of another kind appears only through
    // its line.
    const bool announce = kind == Kind::NewlyInstalled || kind == Kind::Updated;
    const bool with_line = report.path_line.has_value() && !line_dismissed;
    if (!with_line && !announce)
        return std::nullopt;

    const auto language = i18n::current_language();
    PathHint hint;
    if (announce && report.own_command_kept)
        hint.title = i18n::trf(i18n::tr(language, "orilo {} is installed; kept your own orilo"),
                               report.version);
    else if (announce)
        hint.title = i18n::trf(
            i18n::tr(language, "orilo {} is now also available in your terminal"), report.version);
    else
        hint.title = i18n::tr(language, "One line to use orilo in your terminal");
    // has_command is set together with command; the caller uses it to decide whether the hint
    // stays until dismissed.
    if (with_line) {
        hint.text = i18n::trf(
            i18n::tr(language, "{} is not on your PATH. Add this line to ~/.zshrc or ~/.bashrc:"),
            report.folder);
        hint.command = *report.path_line;
        hint.has_command = true;
    } else if (report.folder_cannot_be_on_path) {
        hint.text =
            i18n::trf(i18n::tr(language, "{} cannot go on your PATH: its name contains a colon."),
                      report.folder);
    } else {
        hint.text = i18n::tr(language, "Run `orilo` in the folder of a project.");
    }
    return hint;
}

std::string link_failure_line(std::string_view message) {
    return "orilo-desktop: the terminal orilo command was not updated: " + std::string(message) +
           "\n";
}

}  // namespace orilo::app
