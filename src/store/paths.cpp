/*
 * Turns paths into text: display_path shortens the home folder to "~", and canonical_path_string
 * resolves links and drops Windows verbatim prefixes.
 */
#include "store/paths.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "store/text.h"

namespace orilo {

std::string display_path(std::string_view path, const Environment& env) {
    const std::string home = text::to_text_lossy(home_dir_or_dot(env).native());
    if (home.empty() || home == "/")
        return std::string(path);
    if (path == home)
        return "~";
    // The slash test keeps neighbours apart: with home /home/u, /home/u/x becomes ~/x but
    // /home/u2/x stays whole.
    if (path.starts_with(home) && path.size() > home.size() && path[home.size()] == '/')
        return "~" + std::string(path.substr(home.size()));
    return std::string(path);
}

std::string canonical_path_string(const std::filesystem::path& path) {
    std::string resolved = path.native();
    if (resolved.find('\0') == std::string::npos) {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(resolved.c_str(), nullptr),
                                                         &std::free);
        // When realpath fails, as for a path that does not exist, the path is kept as given.
        if (real)
            resolved = real.get();
    }
    return strip_verbatim_prefix(text::to_text_lossy(resolved));
}

std::string strip_verbatim_prefix(std::string_view path) {
    // Tested first, because the shorter prefix matches too: \\?\UNC\srv\x must become \\srv\x, not
    // UNC\srv\x.
    if (path.starts_with("\\\\?\\UNC\\"))
        return "\\\\" + std::string(path.substr(8));
    if (path.starts_with("\\\\?\\"))
        return std::string(path.substr(4));
    return std::string(path);
}

}  // namespace orilo
