#pragma once

// What one run of the terminal link found and did.

#include <optional>
#include <string>

#include "client/terminal_link_steps.h"

namespace orilo::client {

struct TerminalLinkReport {
    TerminalLinkOutcome outcome;
    std::string version;                   // the shipped client's
    std::optional<std::string> path_line;  // when the bin folder is missing from PATH
    // The bin folder's name holds ":", which PATH cannot hold: no line can help.
    bool folder_cannot_be_on_path = false;
    std::string folder;  // the bin folder as shown, "~" for the home folder
    // The command in the bin folder is the user's own, not the link to the installed client.
    bool own_command_kept = false;
};

}  // namespace orilo::client
