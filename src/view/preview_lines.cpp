#include "view/preview_lines.h"

namespace orilo::view {
namespace {

int line_kind(std::string_view tool, std::string_view line) {
    // A request's detail is never shortened, so a line like the shortening line of other
    // details is the file's own and is added like the rest.
    if (tool == "write")
        return PreviewLine::Added;
    if (line.starts_with("- "))
        return PreviewLine::Removed;
    if (line.starts_with("+ "))
        return PreviewLine::Added;
    return PreviewLine::Plain;
}

}  // namespace

std::vector<PreviewLine> preview_lines(std::string_view tool, std::string_view detail) {
    std::vector<PreviewLine> lines;
    auto add = [&](std::string_view line) {
        lines.push_back({line_kind(tool, line), std::string(line)});
    };
    std::size_t start = 0;
    while (start < detail.size()) {
        const std::size_t end = detail.find('\n', start);
        if (end == std::string_view::npos) {
            add(detail.substr(start));
            break;
        }
        std::string_view line = detail.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        add(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace orilo::view
