/*
 * Finds white space by comparing UTF-8 bytes, forwards from a position or backwards from an end,
 * and trims by repeating that step until it returns 0. The trimmed views share the input's memory.
 */
#include "markdown/white_space.h"

namespace orilo::markdown {
namespace {

// The multi-byte members of White_Space: U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000.
std::size_t multi_byte_at(std::string_view s, std::size_t pos) {
    // The cast matters where char is signed: 0xC2 would compare as a negative number.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const std::size_t left = s.size() - pos;
    if (left >= 2 && b(0) == 0xC2 && (b(1) == 0x85 || b(1) == 0xA0))
        return 2;
    if (left < 3)
        return 0;
    if (b(0) == 0xE1 && b(1) == 0x9A && b(2) == 0x80)
        return 3;
    if (b(0) == 0xE2 && b(1) == 0x80 &&
        (b(2) <= 0x8A || b(2) == 0xA8 || b(2) == 0xA9 || b(2) == 0xAF) && b(2) >= 0x80)
        return 3;
    if (b(0) == 0xE2 && b(1) == 0x81 && b(2) == 0x9F)
        return 3;
    if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x80)
        return 3;
    return 0;
}

}  // namespace

std::size_t white_space_at(std::string_view s, std::size_t pos) {
    if (pos >= s.size())
        return 0;
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    // Below 0xC2 there are only other ASCII characters and bytes that cannot start a valid
    // sequence.
    if (c < 0xC2)
        return 0;
    return multi_byte_at(s, pos);
}

std::size_t white_space_before(std::string_view s, std::size_t end) {
    if (end == 0)
        return 0;
    const auto last = static_cast<unsigned char>(s[end - 1]);
    if (last < 0x80)
        return white_space_at(s, end - 1);
    for (std::size_t n = 2; n <= 3 && n <= end; ++n) {
        // The length must match exactly, so that the character ends at end. For U+3000 (E3 80 80),
        // n = 2 starts on a continuation byte and fails; n = 3 matches.
        if (white_space_at(s, end - n) == n)
            return n;
    }
    return 0;
}

std::string_view trim_start(std::string_view s) {
    std::size_t pos = 0;
    // Past the last byte the length is 0, so text of nothing but white space stops at its end and
    // gives an empty view.
    while (std::size_t n = white_space_at(s, pos))
        pos += n;
    return s.substr(pos);
}

std::string_view trim_end(std::string_view s) {
    std::size_t end = s.size();
    while (std::size_t n = white_space_before(s, end))
        end -= n;
    return s.substr(0, end);
}

}  // namespace orilo::markdown
