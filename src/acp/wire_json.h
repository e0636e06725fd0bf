#pragma once

// JSON as it travels on the agent's pipes: one compact value per line.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orilo::acp {

using json = nlohmann::json;

inline constexpr int kMaxJsonDepth = 128;

// Compact text with members in ascending byte order of their names at every
// level (the map keeps them so), no raw line feed, UTF-8 as is; bytes that are
// not valid UTF-8 are replaced by U+FFFD.
std::string to_wire(const json& value);

// One JSON value with optional white space around it; nothing for anything
// else, including nesting deeper than kMaxJsonDepth.
std::optional<json> parse_wire(std::string_view line);

bool is_valid_utf8(std::string_view text);

}  // namespace orilo::acp
