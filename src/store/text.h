#pragma once

// Unicode helpers for UTF-8 texts: white space is the White_Space property, lengths are
// counted in scalar values.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::text {

bool is_white_space(char32_t c);

// Both ends / the end only, trimmed of Unicode white space. Bytes that are not valid UTF-8
// count as non-blank.
std::string_view trim(std::string_view s);
std::string_view trim_end(std::string_view s);
bool is_blank(std::string_view s);

// Number of Unicode scalar values; an invalid byte counts as one.
std::size_t scalar_count(std::string_view s);
// The first n scalar values of s (all of s when it is shorter).
std::string_view first_scalars(std::string_view s, std::size_t n);

// Splits at runs of Unicode white space; no empty pieces.
std::vector<std::string_view> split_white_space(std::string_view s);

// The lines of a text split at "\n": a "\r" just before the "\n" belongs to no line, a last
// line without "\n" counts, and nothing follows a final "\n".
std::vector<std::string_view> split_lines(std::string_view text);

// The scalar value UTF-8 encodes at the start of s (not empty) and its length in bytes; a
// length of 0 when the bytes there are not valid UTF-8.
struct DecodedScalar {
    char32_t value = 0;
    std::size_t length = 0;
};
DecodedScalar decode_scalar(std::string_view s);
// The length of the invalid sequence at the start of s (at least 1), counted as U+FFFD
// substitution counts it.
std::size_t invalid_sequence_length(std::string_view s);

bool is_valid_utf8(std::string_view s);
// Bytes as text: every maximal invalid sequence becomes U+FFFD.
std::string to_text_lossy(std::string_view bytes);

}  // namespace orilo::text
