/*
 * Lowers ASCII letters only, byte by byte, so UTF-8 sequences pass through unchanged.
 */
#include "client/text.h"

namespace orilo::client {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace orilo::client
