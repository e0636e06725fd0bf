#pragma once

// Comparing paths component by component, as the client's locations are compared, and
// searching the folders of a PATH value.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::client {

// "/" separates components; repeated "/" and inner "." do not count, a leading
// "." does, and a leading "/" is a component of its own.
std::vector<std::string_view> path_components(std::string_view path);

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// A path's bytes as UTF-8 text, invalid bytes replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// The first entry of `path_value` (split at every ":", empty entries kept and standing for
// the current folder) joined with `name` that `accept` takes.
std::optional<std::filesystem::path> search_path(
    std::string_view name, std::string_view path_value,
    const std::function<bool(const std::filesystem::path&)>& accept);

}  // namespace orilo::client
