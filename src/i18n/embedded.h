#pragma once

// What the build puts into the program: the Spanish catalogue and the build settings
// that are part of its texts.

#include <string>
#include <string_view>

namespace orilo::i18n {

// The Spanish catalogue in PO format, as configured by the build.
std::string_view embedded_catalogue();

// The one-line shell command that installs the terminal client (build setting
// ORILO_INSTALL_COMMAND).
std::string_view install_command();

// The English text shown when the terminal client does not understand the account
// commands; translate it with tr.
std::string too_old_text();

// The English text shown when no terminal client is found; translate it with tr.
std::string not_installed_text();

}  // namespace orilo::i18n
