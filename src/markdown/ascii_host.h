#pragma once

// The ASCII form of a host name, as a browser looks it up: every label that is not ASCII
// becomes "xn--" and its punycode, so letters of other scripts that look like Latin ones
// cannot pass for them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::markdown {

// Far longer than any name a resolver takes; the encoding's time grows with the square of a
// label's length.
inline constexpr std::size_t kLongestEncodedLabel = 1024;

// The punycode of a label's scalar values; nothing for a label longer than the above or
// whose numbers would overflow.
std::optional<std::string> punycode(const std::vector<char32_t>& label);

// The host with the full stops of other scripts as "." and each label that is not ASCII in
// its "xn--" form, its ASCII letters in lower case first. ASCII labels, and labels that are
// not valid UTF-8, stay as they are.
std::string ascii_host(std::string_view host);

}  // namespace orilo::markdown
