#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orilo::markdown {

// linkify into out; false (and out left empty) when nothing was linked, so callers can keep
// using the original text.
bool linkify_into(std::string_view text, std::string& out);

// A bare web address in a text: [start, end).
struct AddressRange {
    std::size_t start = std::string_view::npos;
    std::size_t end = std::string_view::npos;
};

// The next bare web address at or after from that linkify would link (see there: its end, its
// trailing punctuation, long enough, not right after "(", "<" or "["); start is npos when
// there is none.
AddressRange next_linked_address(std::string_view text, std::size_t from);

// Where an address that starts at start ends: at a character that ends addresses, trailing
// punctuation left out.
std::size_t address_end(std::string_view text, std::size_t start);

}  // namespace orilo::markdown
