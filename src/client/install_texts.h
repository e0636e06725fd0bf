#pragma once

// English texts that carry the build's install command.

#include <string>

namespace orilo::client {

std::string site_url();
std::string install_command();

// "orilo code is not installed. Install it with `...`, or set its path in Settings."
std::string not_installed_text_english();
// "This orilo code is too old for Orilo Dozoduv. Update it with `...`."
std::string too_old_text_english();

}  // namespace orilo::client
