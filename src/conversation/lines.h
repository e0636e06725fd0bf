#pragma once

#include <string_view>
#include <vector>

namespace orilo::conversation {

// The lines of a text split at "\n": a "\r" just before the "\n" belongs to no line, a last
// line without "\n" counts, and nothing follows a final "\n".
inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        pos = end + 1;
    }
    return lines;
}

}  // namespace orilo::conversation
