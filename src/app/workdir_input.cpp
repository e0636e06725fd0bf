/*
 * Turns a typed or picked folder into the canonical path to store, or into a message for the user.
 * Typed text is trimmed and its home form expanded first; both ways then end in resolve_folder,
 * which makes the check.
 */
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
    // All leading separators go, because joining a path with an absolute one drops the left side:
    // "~//docs" would otherwise leave the home folder and become "/docs".
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\'))
        rest.remove_prefix(1);
    std::filesystem::path home = home_dir_or_dot(env);
    if (rest.empty())
        return home.string();
    return (home / std::filesystem::path(rest)).string();
}

namespace {

// `shown` names the folder in the message when `path` is no folder.
Result<std::string, std::string> resolve_folder(const std::string& path, std::string_view shown) {
    std::error_code error;
    // A path with a NUL is refused first, as system calls would stop reading at it and test a
    // shorter path. With the error code, a failing lookup gives false and does not throw.
    const bool folder = path.find('\0') == std::string::npos &&
                        std::filesystem::is_directory(std::filesystem::path(path), error);
    if (!folder)
        return fail(std::string(shown) + " is not a folder on this computer.");
    return canonical_path_string(path);
}

}  // namespace

std::optional<Result<std::string, std::string>> resolve_workdir_input(std::string_view text,
                                                                      const Environment& env) {
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty())
        return std::nullopt;
    // The message names the text as typed, not its expanded form.
    return resolve_folder(expand_home(trimmed, env), trimmed);
}

Result<std::string, std::string> resolve_chosen_folder(std::string_view folder) {
    return resolve_folder(std::string(folder), folder);
}

}  // namespace orilo::app
