#pragma once

// Unicode white space (the White_Space property) in UTF-8 text, matched byte-wise.

#include <cstddef>
#include <string_view>

namespace orilo::markdown {

// Length in bytes of the white-space character that starts at pos, or 0 when there is none.
std::size_t white_space_at(std::string_view s, std::size_t pos);
// Length in bytes of the white-space character that ends at end (exclusive), or 0.
std::size_t white_space_before(std::string_view s, std::size_t end);

std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);

}  // namespace orilo::markdown
