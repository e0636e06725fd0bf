/*
 * Finds bare web addresses in text and can rewrite them as Markdown links, leaving what stands
 * between backticks unchanged. Both next_linked_address and linkify_into take a candidate start
 * from AddressFinder, measure it with address_end and let becomes_link accept or refuse it. Their
 * positions only move forward, which the finder's remembered matches depend on.
 */
#include "markdown/linkify.h"

#include <algorithm>

#include "markdown/markdown.h"
#include "markdown/white_space.h"

namespace orilo::markdown {
namespace {

constexpr std::size_t kShortestAddress = 9;

bool ends_address(std::string_view s, std::size_t pos) {
    switch (s[pos]) {
        case '"':
        case ')':
        case '<':
        case '>':
        case ']':
        case '`':
            return true;
        default:
            return white_space_at(s, pos) != 0;
    }
}

bool is_trailing_punctuation(char c) {
    switch (c) {
        case ',':
        case '.':
        case ':':
        case ';':
        case '!':
        case '?':
        case '\'':
        case '*':
        case '_':
            return true;
        default:
            return false;
    }
}

// The next "http://" or "https://" at or after a position; each search starts where the last
// one found its match, so a text with many code spans is not searched again and again.
class AddressFinder {
  public:
    explicit AddressFinder(std::string_view text) : text_(text) {}

    // Callers must not pass a smaller position than before, since a remembered match at or after
    // it is returned without a new search. A scheme with no match left is npos, the largest value,
    // so the minimum picks the other one.
    std::size_t next(std::size_t from) {
        plain_ = refresh(plain_, "http://", from);
        secure_ = refresh(secure_, "https://", from);
        return std::min(plain_, secure_);
    }

  private:
    std::size_t refresh(std::size_t found, std::string_view needle, std::size_t from) const {
        if (found != kUnknown && (found == std::string_view::npos || found >= from))
            return found;
        return text_.find(needle, from);
    }

    // Must differ from npos, which records that a search found nothing and need not be repeated.
    static constexpr std::size_t kUnknown = std::string_view::npos - 1;
    std::string_view text_;
    std::size_t plain_ = kUnknown;
    std::size_t secure_ = kUnknown;
};

bool becomes_link(std::string_view text, std::size_t start, std::size_t end) {
    const char before = start > 0 ? text[start - 1] : '\0';
    return end - start >= kShortestAddress && before != '(' && before != '<' && before != '[';
}

}  // namespace

std::size_t address_end(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && !ends_address(text, end))
        ++end;
    while (end > start && is_trailing_punctuation(text[end - 1]))
        --end;
    return end;
}

AddressRange next_linked_address(std::string_view text, std::size_t from) {
    AddressFinder addresses(text);
    for (;;) {
        const std::size_t start = addresses.next(from);
        if (start == std::string_view::npos)
            return {};
        // Never before start + 7: "http://" holds nothing that ends an address.
        const std::size_t end = address_end(text, start);
        if (becomes_link(text, start, end))
            return {start, end};
        // A refused address is skipped whole, so a second scheme inside it is not tried.
        from = end;
    }
}

// On false, out is left empty and the caller keeps using text. Since out is cleared first, text
// must not view it.
bool linkify_into(std::string_view text, std::string& out) {
    out.clear();
    if (text.find("http") == std::string_view::npos)
        return false;
    bool linked = false;
    bool in_code = false;
    std::size_t pos = 0;
    AddressFinder addresses(text);
    std::size_t tick = text.find('`');
    while (pos < text.size()) {
        if (tick != std::string_view::npos && tick < pos)
            tick = text.find('`', pos);
        if (in_code) {
            // An unclosed backtick leaves the remainder as code, copied as it is after the loop.
            if (tick == std::string_view::npos)
                break;
            out.append(text.substr(pos, tick + 1 - pos));
            pos = tick + 1;
            in_code = false;
            continue;
        }
        const std::size_t start = addresses.next(pos);
        if (start != std::string_view::npos && (tick == std::string_view::npos || start < tick)) {
            out.append(text.substr(pos, start - pos));
            const std::size_t end = address_end(text, start);
            const std::string_view address = text.substr(start, end - start);
            if (!becomes_link(text, start, end)) {
                out.append(address);
            } else {
                out += '[';
                out.append(address);
                out += "](";
                out.append(address);
                out += ')';
                linked = true;
            }
            pos = end;
            continue;
        }
        if (tick == std::string_view::npos)
            break;
        out.append(text.substr(pos, tick + 1 - pos));
        pos = tick + 1;
        in_code = true;
    }
    out.append(text.substr(pos));
    if (!linked)
        out.clear();
    return linked;
}

std::string linkify(std::string_view text) {
    std::string out;
    if (!linkify_into(text, out))
        return std::string(text);
    return out;
}

}  // namespace orilo::markdown
