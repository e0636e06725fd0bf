/*
 * Splits and compares paths as text, so ".." and symbolic links are not resolved. same_path builds
 * on path_components, whose views point into the text passed in and must not outlive it.
 * search_path leaves judging each candidate to its caller.
 */
#include "client/paths.h"

#include "store/text.h"

namespace orilo::client {

std::vector<std::string_view> path_components(std::string_view path) {
    std::vector<std::string_view> parts;
    bool first = true;
    if (path.starts_with('/')) {
        parts.push_back(path.substr(0, 1));
        first = false;
    }
    while (!path.empty()) {
        auto slash = path.find('/');
        auto piece = path.substr(0, slash);
        // "./a/./b" gives ".", "a", "b", while "/./a" gives "/", "a", because the root has already
        // cleared `first`.
        if (!piece.empty() && (piece != "." || first))
            parts.push_back(piece);
        if (!piece.empty() || slash != 0)
            first = false;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

bool same_path(const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.native() == b.native() || path_components(a.native()) == path_components(b.native());
}

std::string path_text(const std::filesystem::path& path) {
    return text::to_text_lossy(path.native());
}

std::optional<std::filesystem::path> search_path(
    std::string_view name, std::string_view path_value,
    const std::function<bool(const std::filesystem::path&)>& accept) {
    while (true) {
        const auto colon = path_value.find(':');
        const auto entry = path_value.substr(0, colon);
        // The value "a::b" tries a/name, name, then b/name; an empty value still tries name once.
        auto candidate =
            entry.empty() ? std::filesystem::path(name) : std::filesystem::path(entry) / name;
        if (accept(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        path_value.remove_prefix(colon + 1);
    }
}

}  // namespace orilo::client
