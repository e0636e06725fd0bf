#pragma once

// The service's default site address (build setting ORILO_SITE_URL).

#include <string>

namespace orilo::client {

std::string site_url();

}  // namespace orilo::client
