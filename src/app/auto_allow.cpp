#include "app/auto_allow.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "store/text.h"

namespace orilo::app {

namespace {

std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void append_component(std::string& out, std::string_view component) {
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += component;
}

std::optional<std::string> real_path(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// The path as the kernel would reach it: the longest existing prefix resolved with every
// link followed, then the components that do not exist yet, normalised. Nothing when that
// cannot be told: a link that leads nowhere (a write through it lands wherever it points),
// a component that is no folder, no permission, a zero byte.
std::optional<std::string> resolve_as_opened(std::string_view path) {
    if (path.find('\0') != std::string_view::npos)
        return std::nullopt;
    const bool absolute = path.starts_with('/');
    std::string prefix = absolute ? "/" : ".";
    std::optional<std::string> resolved = real_path(prefix);
    if (!resolved)
        return std::nullopt;
    if (!absolute)
        prefix.clear();

    const std::vector<std::string_view> parts = components(path);
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        std::string next = prefix;
        append_component(next, parts[i]);
        std::optional<std::string> step = real_path(next);
        if (!step) {
            if (errno != ENOENT)
                return std::nullopt;
            struct stat status;
            if (::lstat(next.c_str(), &status) == 0)
                return std::nullopt;
            break;
        }
        resolved = std::move(step);
        prefix = std::move(next);
    }
    // Below a missing folder ".." cannot be judged: once the folders are made it climbs
    // back into whatever was there, links included.
    std::string out = *resolved;
    for (; i < parts.size(); ++i) {
        if (parts[i] == "..")
            return std::nullopt;
        append_component(out, parts[i]);
    }
    return normalize_path_lexically(out);
}

// Whether `target` is strictly below `base`, by whole components.
bool inside(const std::string& base, const std::optional<std::string>& target) {
    if (!target)
        return false;
    const std::vector<std::string_view> base_parts = components(base);
    const std::vector<std::string_view> target_parts = components(*target);
    if (target_parts.size() <= base_parts.size())
        return false;
    for (std::size_t i = 0; i < base_parts.size(); ++i) {
        if (base_parts[i] != target_parts[i])
            return false;
    }
    return true;
}

bool non_empty_string(const nlohmann::json& value) {
    return value.is_string() && !value.get_ref<const std::string&>().empty();
}

}  // namespace

std::string normalize_path_lexically(std::string_view path) {
    std::string out;
    if (path.starts_with('/'))
        out = "/";
    for (std::string_view part : components(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (out.empty() || out == "/")
                continue;
            const std::size_t slash = out.rfind('/');
            if (slash == std::string::npos)
                out.clear();
            else
                out.erase(slash == 0 ? 1 : slash);
            continue;
        }
        append_component(out, part);
    }
    return out;
}

bool path_inside_folder(std::string_view folder, std::string_view path) {
    if (folder.empty())
        return false;
    std::string joined;
    if (path.starts_with('/')) {
        joined = path;
    } else {
        joined = folder;
        append_component(joined, path);
    }
    const std::optional<std::string> base = resolve_as_opened(folder);
    if (!base)
        return false;
    // A tool may open the path as given or tidy it first: both readings must stay inside.
    return inside(*base, resolve_as_opened(joined)) &&
           inside(*base, resolve_as_opened(normalize_path_lexically(joined)));
}

std::string_view request_path(const nlohmann::json& raw_input) {
    if (!raw_input.is_object())
        return {};
    for (const char* key : {"file_path", "path", "filePath"}) {
        auto found = raw_input.find(key);
        if (found != raw_input.end() && non_empty_string(*found))
            return found->get_ref<const std::string&>();
    }
    return {};
}

bool auto_allow(Mode mode, std::string_view tool, const nlohmann::json& raw_input,
                std::string_view workdir) {
    if (raw_input.is_object()) {
        auto sandbox = raw_input.find("sandbox_permissions");
        if (sandbox != raw_input.end() && sandbox->is_string() &&
            !text::is_blank(sandbox->get_ref<const std::string&>()))
            return false;
    }
    switch (mode) {
        case Mode::Auto:
            return true;
        case Mode::Edits: {
            if (tool != "edit" && tool != "write" && tool != "str_replace_editor")
                return false;
            const std::string_view path = request_path(raw_input);
            return !path.empty() && !workdir.empty() && path_inside_folder(workdir, path);
        }
        case Mode::Ask:
            break;
    }
    return false;
}

}  // namespace orilo::app
