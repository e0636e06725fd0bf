/*
 * Turns stored folder paths into rows that pair a display form of each path with a short title, in
 * the order given.
 */
#include "view/recent_folder_row.h"

#include "store/paths.h"
#include "store/text.h"

namespace orilo::view {

std::string folder_title(std::string_view path) {
    std::string_view last;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view piece = path.substr(start, end - start);
        // Leading, doubled and trailing slashes give empty pieces, so "/srv//notes/./" still
        // yields "notes".
        if (!piece.empty() && piece != ".")
            last = piece;
        start = end + 1;
    }
    // "a/.." ends in a piece that names no folder, so the whole path is shown.
    if (last.empty() || last == "..")
        return text::to_text_lossy(path);
    return text::to_text_lossy(last);
}

std::vector<RecentFolderRow> recent_folder_rows(const std::vector<std::string>& folders,
                                                const Environment& env) {
    std::vector<RecentFolderRow> rows;
    rows.reserve(folders.size());
    for (const std::string& folder : folders)
        rows.push_back({display_path(folder, env), folder_title(folder)});
    return rows;
}

}  // namespace orilo::view
