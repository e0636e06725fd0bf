#pragma once

#include <string>

#include "client/orilo_binary.h"
#include "runtime/result.h"
#include "store/records.h"

namespace orilo::app {

// The client as the settings name it, or why none can be used.
Result<client::OriloBinary, std::string> locate_client(const Settings& settings);

}  // namespace orilo::app
