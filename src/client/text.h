#pragma once

// ASCII case for what the terminal client prints.

#include <string>
#include <string_view>

namespace orilo::client {

std::string ascii_lower(std::string_view text);

}  // namespace orilo::client
