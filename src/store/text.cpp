/*
 * Handles text as UTF-8 without assuming that it is valid. decode reads one scalar value from the
 * front and reports length 0 for malformed bytes; trimming, counting, cutting and checking walk
 * the text on its results. Malformed bytes do not count as white space. Counting and cutting step
 * over them one at a time, while to_text_lossy replaces a whole broken prefix at once. Returned
 * views point into the caller's bytes and last only as long as those.
 */
#include "store/text.h"

#include <cstdint>

namespace orilo::text {
namespace {

// U+0000 decodes to scalar 0 with length 1, so failure shows only in the length.
struct Decoded {
    char32_t scalar;
    std::size_t length;  // 0: the bytes at this position are not valid UTF-8
};

// What a first byte promises: the sequence's length (0 for a byte that begins none), its
// payload bits and the allowed range of the second byte.
struct Lead {
    std::size_t length = 0;
    char32_t bits = 0;
    unsigned char lo = 0x80, hi = 0xBF;
};

Lead lead(unsigned char b0) {
    Lead l;
    // C0 and C1 could only start overlong forms of ASCII, and F5 upward would exceed U+10FFFF, so
    // they keep length 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        l.length = 2;
        l.bits = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        l.length = 3;
        l.bits = b0 & 0x0F;
        // A lower second byte would be an overlong form: E0 A0 80 is U+0800, the first value that
        // needs three bytes.
        if (b0 == 0xE0)
            l.lo = 0xA0;
        // ED A0 would begin the surrogates, U+D800 to U+DFFF.
        if (b0 == 0xED)
            l.hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        l.length = 4;
        l.bits = b0 & 0x07;
        if (b0 == 0xF0)
            l.lo = 0x90;
        // F4 8F BF BF is U+10FFFF, the last scalar value.
        if (b0 == 0xF4)
            l.hi = 0x8F;
    }
    return l;
}

bool fits(const Lead& l, std::size_t i, unsigned char b) {
    return b >= (i == 1 ? l.lo : 0x80) && b <= (i == 1 ? l.hi : 0xBF);
}

// Decodes one scalar value at the start of s (s not empty).
Decoded decode(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return {b0, 1};
    const Lead l = lead(b0);
    if (l.length == 0)
        return {0, 0};
    char32_t scalar = l.bits;
    for (std::size_t i = 1; i < l.length; ++i) {
        if (i >= s.size() || !fits(l, i, static_cast<unsigned char>(s[i])))
            return {0, 0};
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC, the euro sign.
        scalar = (scalar << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return {scalar, l.length};
}

// Length of the maximal prefix of an invalid sequence (at least 1), as the Unicode
// recommendation for U+FFFD substitution counts it.
std::size_t invalid_length(std::string_view s) {
    // Meant for bytes that decode refused. F0 9F 41 gives 2, so the letter A after the broken
    // sequence survives; ED A0 gives 1, as A0 is outside the narrowed range.
    const Lead l = lead(static_cast<unsigned char>(s[0]));
    if (l.length == 0)
        return 1;
    std::size_t i = 1;
    while (i < l.length && i < s.size() && fits(l, i, static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_end(std::string_view s) {
    while (!s.empty()) {
        // Find the start of the last scalar value.
        std::size_t start = s.size() - 1;
        // A scalar value has at most three continuation bytes, so this goes back no further.
        while (start > 0 && s.size() - start < 4 && is_continuation(s[start]))
            --start;
        const Decoded d = decode(s.substr(start));
        // The tail must be one whole scalar value. With 20 80 the space decodes to length 1 of 2,
        // so trimming stops rather than cut the stray byte.
        if (d.length != s.size() - start || !is_white_space(d.scalar))
            break;
        s.remove_suffix(d.length);
    }
    return s;
}

std::string_view trim(std::string_view s) {
    while (!s.empty()) {
        const Decoded d = decode(s);
        if (d.length == 0 || !is_white_space(d.scalar))
            break;
        s.remove_prefix(d.length);
    }
    return trim_end(s);
}

bool is_blank(std::string_view s) {
    return trim(s).empty();
}

std::size_t scalar_count(std::string_view s) {
    std::size_t count = 0;
    while (!s.empty()) {
        const Decoded d = decode(s);
        // Bad input still moves on by one byte. E2 82 counts as 2 here, though to_text_lossy makes
        // one U+FFFD of it.
        s.remove_prefix(d.length == 0 ? 1 : d.length);
        ++count;
    }
    return count;
}

std::string_view first_scalars(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) {
        const Decoded d = decode(s.substr(pos));
        pos += d.length == 0 ? 1 : d.length;
    }
    return s.substr(0, pos);
}

std::vector<std::string_view> split_white_space(std::string_view s) {
    std::vector<std::string_view> pieces;
    // start is npos while no piece is open, so runs of white space give no empty pieces.
    std::size_t pos = 0, start = std::string_view::npos;
    while (pos < s.size()) {
        const Decoded d = decode(s.substr(pos));
        const std::size_t length = d.length == 0 ? 1 : d.length;
        const bool blank = d.length != 0 && is_white_space(d.scalar);
        if (blank && start != std::string_view::npos) {
            pieces.push_back(s.substr(start, pos - start));
            start = std::string_view::npos;
        } else if (!blank && start == std::string_view::npos) {
            start = pos;
        }
        pos += length;
    }
    if (start != std::string_view::npos)
        pieces.push_back(s.substr(start));
    return pieces;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline keeps its trailing carriage return. Text that ends in a
        // newline gets no extra empty line: "a\r\nb\n" gives a and b.
        if (end == std::string_view::npos) {
            lines.push_back(line);
            break;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end + 1);
    }
    return lines;
}

DecodedScalar decode_scalar(std::string_view s) {
    // s must not be empty, since decode reads its first byte.
    const Decoded d = decode(s);
    return {d.scalar, d.length};
}

std::size_t invalid_sequence_length(std::string_view s) {
    return invalid_length(s);
}

bool is_valid_utf8(std::string_view s) {
    while (!s.empty()) {
        const Decoded d = decode(s);
        if (d.length == 0)
            return false;
        s.remove_prefix(d.length);
    }
    return true;
}

std::string to_text_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded d = decode(bytes);
        if (d.length != 0) {
            out.append(bytes.substr(0, d.length));
            bytes.remove_prefix(d.length);
        } else {
            out.append("\xEF\xBF\xBD");
            // At least one byte goes each time, so the loop ends.
            bytes.remove_prefix(invalid_length(bytes));
        }
    }
    return out;
}

}  // namespace orilo::text
