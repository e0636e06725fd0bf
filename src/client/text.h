#pragma once

// Line splitting and ASCII case for what the terminal client prints.

#include <string>
#include <string_view>
#include <vector>

namespace orilo::client {

// Splits at line feeds, dropping a carriage return before each; a final
// line feed ends the last line rather than starting an empty one.
std::vector<std::string_view> split_lines(std::string_view text);

std::string ascii_lower(std::string_view text);

}  // namespace orilo::client
