#pragma once

// Paths as the screens show them and as the program keeps them.

#include <filesystem>
#include <string>
#include <string_view>

#include "store/data_dir.h"

namespace orilo {

// The path with the home folder shown as "~" ("/home/ana/src" -> "~/src").
std::string display_path(std::string_view path, const Environment& env = process_environment());

// The resolved absolute path as text; the path itself when it cannot be resolved.
std::string canonical_path_string(const std::filesystem::path& path);

// Drops a leading "\\?\" (or turns "\\?\UNC\" into "\\").
std::string strip_verbatim_prefix(std::string_view path);

}  // namespace orilo
