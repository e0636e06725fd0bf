#pragma once

// The lines of a permission request's detail, marked as removed or added.

#include <string>
#include <string_view>
#include <vector>

namespace orilo::view {

struct PreviewLine {
    enum Kind : int { Plain = 0, Removed = 1, Added = 2 };
    int kind = Plain;
    std::string text;
    friend bool operator==(const PreviewLine&, const PreviewLine&) = default;
};

// "write" shows a whole new file: every line added. Any other tool marks "- " lines removed
// and "+ " lines added.
std::vector<PreviewLine> preview_lines(std::string_view tool, std::string_view detail);

}  // namespace orilo::view
