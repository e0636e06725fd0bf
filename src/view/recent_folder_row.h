#pragma once

// A row of the new-conversation page's recent working folders.

#include <string>
#include <string_view>
#include <vector>

#include "store/data_dir.h"

namespace orilo::view {

struct RecentFolderRow {
    std::string path;   // as shown, the home folder as "~"; passed back as the typed folder
    std::string title;  // the last path component
    friend bool operator==(const RecentFolderRow&, const RecentFolderRow&) = default;
};

// The last normal component of the path as text, or the whole path ("/", "a/..").
std::string folder_title(std::string_view path);

std::vector<RecentFolderRow> recent_folder_rows(const std::vector<std::string>& folders,
                                                const Environment& env = process_environment());

}  // namespace orilo::view
