#include "store/shown_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "store/text.h"

namespace orilo::text {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// In order. Controls (Cc), format characters (Cf), separators other than the space (Zs, Zl,
// Zp), fillers and selectors that draw nothing, the braille blank, the object replacement
// character, private use and the noncharacters of the first planes.
constexpr std::array<Range, 35> kUnseen{{
    {0x0000, 0x001F},   {0x007F, 0x00A0},   {0x00AD, 0x00AD},    {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},    {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},    {0x1680, 0x1680},
    {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x2000, 0x200F},    {0x2028, 0x202F},
    {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},    {0x3164, 0x3164},
    {0xE000, 0xF8FF},   {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},    {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFC},   {0x110BD, 0x110BD},  {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},  {0xE0001, 0xE0001},
    {0xE0020, 0xE007F}, {0xE0100, 0xE01EF}, {0xF0000, 0x10FFFF},
}};

std::string code_point_mark(char32_t c) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
    return std::string("\u27E8U+") + hex + "\u27E9";
}

std::string byte_mark(unsigned char b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(b));
    return std::string("\u27E80x") + hex + "\u27E9";
}

std::string run_mark(char blank, std::size_t count) {
    return std::string(blank == ' ' ? "\u27E8\u2423\u00D7" : "\u27E8\u21E5\u00D7") +
           std::to_string(count) + "\u27E9";
}

class Pieces {
  public:
    void plain(std::string_view text) {
        if (text.empty())
            return;
        if (pieces_.empty() || pieces_.back().mark)
            pieces_.push_back({std::string(text), false});
        else
            pieces_.back().text += text;
    }
    void mark(std::string text) { pieces_.push_back({std::move(text), true}); }
    std::vector<ShownPiece> take() { return std::move(pieces_); }

  private:
    std::vector<ShownPiece> pieces_;
};

bool is_blank_byte(char c) {
    return c == ' ' || c == '\t';
}

// Escape sequences of terminals: ESC [ ... final (CSI), ESC ] / P / X / ^ / _ ... up to BEL or
// ESC \ (strings), ESC with intermediates and a final byte. Their 8-bit forms are the C1
// controls U+009B (CSI) and U+0090, U+0098, U+009D, U+009E, U+009F (strings). A string that
// does not end stops at a line feed, so one broken sequence cannot swallow the lines after it.
std::size_t skip_csi_body(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F)
        ++i;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F)
        ++i;
    if (i < s.size() && s[i] >= 0x40 && s[i] <= 0x7E)
        ++i;
    return i;
}

std::size_t skip_string_body(std::string_view s, std::size_t i) {
    while (i < s.size()) {
        if (s[i] == '\x07')
            return i + 1;
        if (s[i] == '\x1B' && i + 1 < s.size() && s[i + 1] == '\\')
            return i + 2;
        if (s.substr(i, 2) == "\xC2\x9C")
            return i + 2;
        if (s[i] == '\n')
            return i;
        ++i;
    }
    return i;
}

// The end of the escape sequence that starts with the ESC at i.
std::size_t skip_escape(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size())
        return i + 1;
    const char next = s[i + 1];
    if (next == '[')
        return skip_csi_body(s, i + 2);
    if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_')
        return skip_string_body(s, i + 2);
    std::size_t j = i + 1;
    while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x2F)
        ++j;
    if (j < s.size() && s[j] >= 0x30 && s[j] <= 0x7E)
        return j + 1;
    return i + 1;
}

}  // namespace

bool acts_unseen(char32_t c) {
    if ((c & 0xFFFE) == 0xFFFE)
        return true;
    const auto after = std::upper_bound(kUnseen.begin(), kUnseen.end(), c,
                                        [](char32_t v, const Range& r) { return v < r.first; });
    return after != kUnseen.begin() && c <= std::prev(after)->last;
}

std::vector<ShownPiece> shown_pieces(std::string_view text, LineBreaks breaks) {
    Pieces out;
    bool line_start = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_blank_byte(c)) {
            std::size_t end = i;
            while (end < text.size() && is_blank_byte(text[end]))
                ++end;
            const std::size_t length = end - i;
            if (length < (line_start ? kMarkedIndent : kMarkedBlankRun)) {
                out.plain(text.substr(i, length));
            } else {
                // Spaces and tabs are counted apart: a tab is not worth one space.
                for (std::size_t run = i; run < end;) {
                    std::size_t same = run;
                    while (same < end && text[same] == text[run])
                        ++same;
                    out.mark(run_mark(text[run], same - run));
                    run = same;
                }
            }
            line_start = false;
            i = end;
            continue;
        }
        if (breaks == LineBreaks::Kept && (c == '\n' || text.substr(i, 2) == "\r\n")) {
            out.plain("\n");
            line_start = true;
            i += c == '\n' ? 1 : 2;
            continue;
        }
        line_start = false;
        const DecodedScalar d = decode_scalar(text.substr(i));
        if (d.length == 0) {
            const std::size_t length = invalid_sequence_length(text.substr(i));
            for (std::size_t k = 0; k < length; ++k)
                out.mark(byte_mark(static_cast<unsigned char>(text[i + k])));
            i += length;
            continue;
        }
        if (acts_unseen(d.value))
            out.mark(code_point_mark(d.value));
        else
            out.plain(text.substr(i, d.length));
        i += d.length;
    }
    return out.take();
}

std::string shown_plain(std::string_view text, LineBreaks breaks) {
    std::string out;
    for (const ShownPiece& piece : shown_pieces(text, breaks))
        out += piece.text;
    return out;
}

std::string shown_styled(std::string_view text, LineBreaks breaks) {
    const std::vector<ShownPiece> pieces = shown_pieces(text, breaks);
    if (std::none_of(pieces.begin(), pieces.end(), [](const ShownPiece& p) { return p.mark; }))
        return {};
    std::string out;
    // Styled text folds a run of blanks into one, as HTML does, and drops a blank at the
    // start of a line: such blanks are written as character references, which it keeps.
    bool after_blank = true;
    const auto escape = [&](std::string_view piece) {
        for (const char c : piece) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                // The screen fills the mark colour in at the placeholder's "@".
                case '@':
                    out += "&#64;";
                    break;
                case '\t':
                    out += "&#9;";
                    break;
                case '\n':
                    out += "<br>";
                    break;
                case ' ':
                    out += after_blank ? "&#32;" : " ";
                    break;
                default:
                    out += c;
                    break;
            }
            after_blank = c == ' ' || c == '\t' || c == '\n';
        }
    };
    for (const ShownPiece& piece : pieces) {
        if (piece.mark) {
            out += "<font color=\"";
            out += kMarkColorPlaceholder;
            out += "\">";
            escape(piece.text);
            out += "</font>";
        } else {
            escape(piece.text);
        }
    }
    return out;
}

std::string client_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\x1B') {
            i = skip_escape(bytes, i);
            continue;
        }
        const DecodedScalar d = decode_scalar(bytes.substr(i));
        if (d.length == 0) {
            out += "\uFFFD";
            i += invalid_sequence_length(bytes.substr(i));
            continue;
        }
        const char32_t v = d.value;
        i += d.length;
        if (v == '\n') {
            out += '\n';
        } else if (v == '\t') {
            out += ' ';
        } else if (v == 0x9B) {
            i = skip_csi_body(bytes, i);
        } else if (v == 0x90 || v == 0x98 || v == 0x9D || v == 0x9E || v == 0x9F) {
            i = skip_string_body(bytes, i);
        } else if (v < 0x20 || (v >= 0x7F && v <= 0x9F)) {
            // Other controls, a carriage return among them, are dropped.
        } else {
            out.append(bytes.substr(i - d.length, d.length));
        }
    }
    return out;
}

}  // namespace orilo::text
