#pragma once

// Addresses of the service's pages, and handing addresses to the user's browser.

#include <string>
#include <string_view>

namespace orilo::client {

// The kept orilo_url trimmed of blanks and trailing "/", else the default site.
std::string service_base(std::string_view orilo_url);

// The usage page in the given interface language.
std::string usage_page_url(std::string_view orilo_url, std::string_view language);

// True for https, http and mailto addresses (case and surrounding blanks ignored).
bool is_web_url(std::string_view text);

// Starts the BROWSER command (else xdg-open) on a web address, detached.
// False when the address is no web address or the command could not start.
bool open_url(std::string_view address);

}  // namespace orilo::client
