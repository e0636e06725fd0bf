#pragma once

// What the terminal hint shows after a run of the terminal link.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "client/terminal_link_report.h"

namespace orilo::app {

struct PathHint {
    std::string title;
    std::string text;
    std::string command;  // the line to add to the shell's start-up file, or empty
    bool has_command = false;
};

// A hint without a command line hides itself after this long.
inline constexpr std::chrono::seconds path_hint_hide_after{9};

// Nothing to show for a failed run, and for a run that installed nothing when there is no
// line to show (none needed, or the user dismissed it before).
std::optional<PathHint> path_hint_for(const client::TerminalLinkReport& report,
                                      bool line_dismissed);

// The standard-error line of a failed run, with its line end.
std::string link_failure_line(std::string_view message);

}  // namespace orilo::app
