/*
 * Hands out the build-time address as a fresh string.
 */
#include "client/site.h"

namespace orilo::client {

std::string site_url() {
    return ORILO_SITE_URL;
}

}  // namespace orilo::client
