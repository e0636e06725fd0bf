#include "client/text.h"

#include <cstdint>
#include <optional>

namespace orilo::client {
namespace {

// Decodes one UTF-8 sequence at the start of `s`. On an invalid sequence the
// length is the maximal valid prefix (at least 1), with code U+FFFD.
std::pair<std::optional<char32_t>, std::size_t> decode_one(std::string_view s) {
    auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t need = 0;
    char32_t code = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        code = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        code = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return {std::nullopt, 1};
    }
    std::size_t i = 1;
    for (; i <= need; ++i) {
        if (i >= s.size())
            return {std::nullopt, i};
        auto b = static_cast<unsigned char>(s[i]);
        if (b < lo || b > hi)
            return {std::nullopt, i};
        lo = 0x80;
        hi = 0xBF;
        code = (code << 6) | (b & 0x3F);
    }
    return {code, i};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length in bytes of a white space character at the start of `s`, or 0.
std::size_t space_at(std::string_view s) {
    auto [code, length] = decode_one(s);
    return code && is_white_space(*code) ? length : 0;
}

// Length of a white space character that ends `s`, or 0.
std::size_t space_before_end(std::string_view s) {
    for (std::size_t back = 1; back <= 4 && back <= s.size(); ++back) {
        auto tail = s.substr(s.size() - back);
        auto [code, length] = decode_one(tail);
        if (code && length == back)
            return is_white_space(*code) ? back : 0;
    }
    return 0;
}

}  // namespace

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_start_white_space(std::string_view text) {
    while (!text.empty()) {
        auto n = space_at(text);
        if (n == 0)
            break;
        text.remove_prefix(n);
    }
    return text;
}

std::string_view trim_white_space(std::string_view text) {
    text = trim_start_white_space(text);
    while (!text.empty()) {
        auto n = space_before_end(text);
        if (n == 0)
            break;
        text.remove_suffix(n);
    }
    return text;
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        auto n = space_at(text.substr(i));
        if (n == 0) {
            i += decode_one(text.substr(i)).second;
            continue;
        }
        if (i > start)
            words.push_back(text.substr(start, i - start));
        i += n;
        start = i;
    }
    if (i > start)
        words.push_back(text.substr(start, i - start));
    return words;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        auto [code, length] = decode_one(bytes);
        if (code) {
            out.append(bytes.substr(0, length));
        } else {
            append_utf8(out, 0xFFFD);
        }
        bytes.remove_prefix(length);
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        auto [code, length] = decode_one(bytes);
        if (!code)
            return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace orilo::client
