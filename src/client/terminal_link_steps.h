#pragma once

// The file steps of installing the shipped client for the terminal.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "client/orilo_binary.h"
#include "runtime/result.h"

namespace orilo::client {

struct TerminalLinkDirs {
    std::filesystem::path install;  // holds the installed client "orilo"
    std::filesystem::path bin;      // holds the command "orilo"
    friend bool operator==(const TerminalLinkDirs&, const TerminalLinkDirs&) = default;
};

TerminalLinkDirs terminal_link_dir(const std::filesystem::path& home,
                                   const Environment& env = process_environment());

struct TerminalLinkOutcome {
    enum class Kind { NewlyInstalled, Updated, UpToDate, NewerKept, UnknownKept, LinkFailed };
    Kind kind = Kind::LinkFailed;
    std::string message;  // only for LinkFailed
    friend bool operator==(const TerminalLinkOutcome&, const TerminalLinkOutcome&) = default;
};

// What is at the installed client's path.
struct InstalledClient {
    bool present = false;
    std::optional<std::string> version;  // absent when it gives none
};

TerminalLinkOutcome install_outcome(std::string_view shipped_version,
                                    const InstalledClient& installed);

using StepResult = Status<std::string>;

// Copies a folder tree or a regular file with its permission bits.
StepResult copy_tree(const std::filesystem::path& source, const std::filesystem::path& destination);

// Puts every file of the shipped folder into the install folder through a staging folder,
// the client "orilo" last. Only files it wrote itself and nobody changed since are replaced
// (a manifest in the install folder records them), besides the client; the user's own files
// and folders are kept, and no symbolic link inside the install folder is followed.
StepResult install_bundle(const std::filesystem::path& shipped,
                          const std::filesystem::path& install);

// For a new install: refuses when an entry of the shipped folder's name already
// exists in the install folder, which may hold the user's own files.
StepResult check_new_install_target(const std::filesystem::path& shipped,
                                    const std::filesystem::path& install);

// Whether the command is the link to the installed client, or something of the user's.
enum class CommandLink { Ours, UsersOwn };

// A symbolic link at `link` to `target` (made absolute), only when nothing at all is at `link`:
// whatever is there is kept.
Result<CommandLink, std::string> link_command(const std::filesystem::path& target,
                                              const std::filesystem::path& link);

// The line to add to a shell start-up file, or none when the folder is on PATH
// already or cannot be put on it.
std::optional<std::string> path_line(const std::filesystem::path& folder,
                                     std::string_view path_text);

}  // namespace orilo::client
