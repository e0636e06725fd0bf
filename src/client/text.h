#pragma once

// Small UTF-8 text helpers for what the terminal client prints.

#include <string>
#include <string_view>
#include <vector>

namespace orilo::client {

// The Unicode White_Space property.
bool is_white_space(char32_t c);

// Trims Unicode white space at both ends of UTF-8 text.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_start_white_space(std::string_view text);

// Splits at runs of Unicode white space; no empty words.
std::vector<std::string_view> split_words(std::string_view text);

// Decodes bytes as UTF-8, each invalid sequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// Splits at line feeds, dropping a carriage return before each; a final
// line feed ends the last line rather than starting an empty one.
std::vector<std::string_view> split_lines(std::string_view text);

std::string ascii_lower(std::string_view text);

}  // namespace orilo::client
