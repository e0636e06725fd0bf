#include "app/workdir_input.h"

#include <filesystem>
#include <system_error>

#include "store/paths.h"
#include "store/text.h"

namespace orilo::app {

std::string expand_home(std::string_view trimmed, const Environment& env) {
    const bool home_form =
        trimmed == "~" || trimmed.starts_with("~/") || trimmed.starts_with("~\\");
    if (!home_form)
        return std::string(trimmed);
    std::string_view rest = trimmed.substr(1);
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
        rest.remove_prefix(1);
    std::filesystem::path home = home_dir_or_dot(env);
    if (rest.empty())
        return home.string();
    return (home / std::filesystem::path(rest)).string();
}

std::optional<Result<std::string, std::string>> resolve_workdir_input(std::string_view text,
                                                                      const Environment& env) {
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty())
        return std::nullopt;
    const std::string path = expand_home(trimmed, env);
    std::error_code error;
    const bool folder = path.find('\0') == std::string::npos &&
                        std::filesystem::is_directory(std::filesystem::path(path), error);
    if (!folder)
        return Result<std::string, std::string>(
            fail(std::string(trimmed) + " is not a folder on this computer."));
    return Result<std::string, std::string>(canonical_path_string(path));
}

}  // namespace orilo::app
