/*
 * Finds the client executable and remembers where it came from. locate_orilo_binary tries the
 * Settings value, the shipped copy, PATH and the install folders in that order and takes the first
 * regular file. A Settings value that is not blank is final: if it leads nowhere, the user gets an
 * error and no other place is tried. Hits go through found_at, which records the source that
 * source_label later shows. The program path and environment come in through LocateContext, so a
 * caller can supply its own.
 */
#include "client/orilo_binary.h"

#include <system_error>

#include "client/paths.h"
#include "i18n/tr.h"
#include "store/paths.h"
#include "store/text.h"

namespace fs = std::filesystem;

namespace orilo::client {
namespace {

// The overload with an error code does not throw; a path that cannot be examined counts as no
// file.
bool is_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// The templates are returned untranslated; source_label translates them when the label is built,
// then fills in the name.
std::string_view label_template(BinarySource source) {
    switch (source) {
        case BinarySource::Settings:
            return i18n::tr_noop("{}, set in Settings");
        case BinarySource::Shipped:
            return i18n::tr_noop("Bundled {}");
        case BinarySource::Path:
            return i18n::tr_noop("{} on PATH");
        case BinarySource::Installed:
            return i18n::tr_noop("Installed {}");
    }
    return "{}";
}

// Decides between a PATH search and a direct file check: "orilo" is a command name, while "/orilo"
// and "bin/orilo" are paths.
bool is_command_name(std::string_view value) {
    return !value.starts_with('/') && path_components(value).size() <= 1;
}

// The agent runs in the conversation's folder, so a client found relative to our current
// folder is kept as an absolute path: the one found is the one that runs.
OriloBinary found_at(const fs::path& program, BinarySource source) {
    std::error_code error;
    fs::path absolute = program.is_absolute() ? program : fs::absolute(program, error);
    // If the current folder cannot be determined, the path is kept as it was found.
    return OriloBinary{error ? program : absolute, {}, source};
}

// An empty variable counts as unset; otherwise an empty folder joined with "orilo" would name a
// file in the current folder.
std::optional<std::string> non_empty(const std::optional<std::string>& value) {
    if (value && !value->empty())
        return value;
    return std::nullopt;
}

}  // namespace

std::string OriloBinary::display_name() const {
    if (!prefix_args.empty())
        return prefix_args.back();
    return path_text(program);
}

std::string OriloBinary::source_label(const std::optional<std::string>& version) const {
    std::string name = version ? "orilo code " + *version : "orilo code";
    return i18n::trf(i18n::tr(i18n::current_language(), label_template(source)), name);
}

bool operator==(const OriloBinary& a, const OriloBinary& b) {
    return same_path(a.program, b.program) && a.prefix_args == b.prefix_args &&
           a.source == b.source;
}

std::optional<fs::path> own_program_path() {
    std::error_code error;
    auto path = fs::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an absent path, which shipped_orilo_binary treats as having no
    // shipped copy.
    if (error)
        return std::nullopt;
    return path;
}

LocateContext LocateContext::from_process() {
    // The context only points at the environment and does not own it, so a substituted one must
    // outlive the search.
    return {own_program_path(), &process_environment()};
}

std::optional<fs::path> client_resource_dir(const fs::path& program) {
    // An empty path or a bare root names no program, so there is no folder beside it.
    if (!program.has_relative_path())
        return std::nullopt;
    auto folder = program.parent_path();
    // Inside a bundle, "X.app/Contents/MacOS/x" leads to "X.app/Contents/Resources/orilo";
    // elsewhere "/opt/x/app" leads to "/opt/x/orilo".
    if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents") {
        return folder.parent_path() / "Resources" / "orilo";
    }
    return folder / "orilo";
}

std::optional<fs::path> shipped_orilo_binary(const std::optional<fs::path>& own_program) {
    if (!own_program)
        return std::nullopt;
    auto folder = client_resource_dir(canonical_path_string(*own_program));
    if (!folder)
        return std::nullopt;
    // Folder and file have the same name, so for "/opt/x/app" the client is "/opt/x/orilo/orilo".
    auto shipped = *folder / "orilo";
    if (!is_file(shipped))
        return std::nullopt;
    return shipped;
}

std::optional<fs::path> shipped_orilo_binary() {
    return shipped_orilo_binary(own_program_path());
}

std::optional<fs::path> find_on_path(std::string_view name,
                                     const std::optional<std::string>& path_value) {
    if (!path_value)
        return std::nullopt;
    return search_path(name, *path_value, is_file);
}

// The order is the priority, since the caller takes the first that is a file: folders named by
// variables, then the home folder, then the system-wide ones. Existence is not checked here.
std::vector<fs::path> install_candidates(const fs::path& home, const Environment& env) {
    std::vector<fs::path> candidates;
    if (auto dir = non_empty(env.variable("ORILO_BIN_DIR")))
        candidates.push_back(fs::path(*dir) / "orilo");
    if (auto dir = non_empty(env.variable("ORILO_INSTALL_DIR"))) {
        candidates.push_back(fs::path(*dir) / "orilo");
    }
    candidates.push_back(home / ".local" / "bin" / "orilo");
    candidates.push_back(home / ".local" / "share" / "orilo" / "orilo");
    candidates.push_back("/opt/homebrew/bin/orilo");
    candidates.push_back("/usr/local/bin/orilo");
    return candidates;
}

Result<OriloBinary, std::string> locate_orilo_binary(const std::optional<std::string>& setting,
                                                     const fs::path& home,
                                                     const LocateContext& context) {
    auto shipped = shipped_orilo_binary(context.own_program);
    auto path_value = context.env->variable("PATH");
    auto candidates = install_candidates(home, *context.env);

    if (setting) {
        // A setting of white space only counts as not set, and the search goes on to the other
        // places.
        auto value = text::trim(*setting);
        if (!value.empty()) {
            if (is_command_name(value)) {
                if (auto found = find_on_path(value, path_value)) {
                    // The source stays Settings although PATH supplied the file, because the user
                    // chose the name.
                    return found_at(*found, BinarySource::Settings);
                }
                return fail("`" + std::string(value) + "` is not on the PATH.");
            }
            // A relative path is looked up from the current folder, and found_at then makes it
            // absolute.
            if (is_file(fs::path(value))) {
                return found_at(fs::path(value), BinarySource::Settings);
            }
            return fail(i18n::trf(i18n::tr(i18n::current_language(),
                                           "The orilo binary set in Settings does not exist: {}"),
                                  value));
        }
    }
    if (shipped)
        return found_at(*shipped, BinarySource::Shipped);
    if (auto found = find_on_path("orilo", path_value)) {
        return found_at(*found, BinarySource::Path);
    }
    for (const auto& candidate : candidates) {
        if (is_file(candidate))
            return found_at(candidate, BinarySource::Installed);
    }
    return fail(i18n::tr(i18n::current_language(), i18n::not_installed_text()));
}

Result<OriloBinary, std::string> locate_orilo_binary(const std::optional<std::string>& setting,
                                                     const fs::path& home) {
    return locate_orilo_binary(setting, home, LocateContext::from_process());
}

}  // namespace orilo::client
