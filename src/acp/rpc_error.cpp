/*
 * Renders an RpcError as text, in a short form and in a debug form with the message quoted and
 * escaped. The escaping walks the message one UTF-8 sequence at a time, so printable text outside
 * ASCII stays readable while control characters and broken bytes become visible.
 */
#include "acp/rpc_error.h"

#include <cstdio>

namespace orilo::acp {

namespace {

// The code point of the UTF-8 sequence at `i`, advancing `i` to its last
// byte; -1 for a broken sequence.
long decode_at(const std::string& s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits of the first byte give the length; 0 marks a byte that cannot start a
    // sequence, such as a continuation byte.
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > s.size())
        return -1;
    // The shift keeps the payload bits of the first byte: the mask is 0x1F for two bytes, 0x0F for
    // three, 0x07 for four. For C3 A9 this gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    long cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2)
            return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Stops on the last byte because the caller's loop adds one more.
    i += length - 1;
    return cp;
}

void append_escaped(std::string& out, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\0':
                out += "\\0";
                continue;
            default:
                break;
        }
        // decode_at moves i, so the start is kept for copying the whole sequence.
        const std::size_t start = i;
        const long cp = decode_at(text, i);
        if (cp < 0) {
            // Our texts are valid UTF-8; a stray byte is shown by its value.
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
            i = start;
            continue;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            // Room for any long, so no build type warns of truncation.
            char hex[32];
            std::snprintf(hex, sizeof hex, "\\u{%lx}", cp);
            out += hex;
        } else {
            out.append(text, start, i - start + 1);
        }
    }
}

}  // namespace

std::string RpcError::display() const {
    if (const auto* r = as_remote())
        return r->message + " (" + std::to_string(r->code) + ")";
    return "the runtime connection is closed";
}

std::string RpcError::debug() const {
    const auto* r = as_remote();
    if (!r)
        return "Closed";
    std::string out = "Remote { code: " + std::to_string(r->code) + ", message: \"";
    append_escaped(out, r->message);
    out += "\" }";
    return out;
}

}  // namespace orilo::acp
