/*
 * Builds the English user texts around the install command, which, like the site address, is fixed
 * when the program is built and not read at run time.
 */
#include "client/install_texts.h"

namespace orilo::client {

std::string site_url() {
    return ORILO_SITE_URL;
}

std::string install_command() {
    return ORILO_INSTALL_COMMAND;
}

std::string not_installed_text_english() {
    return "orilo code is not installed. Install it with `" + install_command() +
           "`, or set its path in Settings.";
}

std::string too_old_text_english() {
    return "This orilo code is too old for Orilo Dozoduv. Update it with `" + install_command() +
           "`.";
}

}  // namespace orilo::client
