#pragma once

// Asking a terminal client for its version.

#include <asio.hpp>
#include <optional>
#include <string>

#include "client/orilo_binary.h"

namespace orilo::client {

// The version from `--version` on standard output, or none on any failure.
// A client busy being written (ETXTBSY) is retried after 20, 40, 60, 80 and 100 ms.
asio::awaitable<std::optional<std::string>> probe_orilo_version(OriloBinary binary);

}  // namespace orilo::client
