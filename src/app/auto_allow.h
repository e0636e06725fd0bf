#pragma once

// Which permission requests are answered without asking the user.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "store/records.h"

namespace orilo::app {

// "." skipped, ".." drops the last component (never above the root), "/" restarts at the
// root. Only the text is looked at.
std::string normalize_path_lexically(std::string_view path);

// Whether `path` (relative to `folder`, or absolute) names something strictly inside
// `folder`, judged as the kernel would open it: symbolic links on the way are followed in
// both, so a link inside the folder that points outside does not count as inside. The path
// tidied lexically first must land inside as well.
bool path_inside_folder(std::string_view folder, std::string_view path);

// The request's path: the first non-empty string of "file_path", "path", "filePath".
std::string_view request_path(const nlohmann::json& raw_input);

// Whether the request is allowed at once in `mode` (the working folder empty when none).
bool auto_allow(Mode mode, std::string_view tool, const nlohmann::json& raw_input,
                std::string_view workdir);

}  // namespace orilo::app
