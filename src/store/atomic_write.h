#pragma once

// Replacing a file in one step: a temporary file beside it, written in full, flushed to disk,
// then renamed over the target.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "runtime/result.h"

namespace orilo {

struct IoError {
    std::error_code code;
    std::string message;  // what the user reads after "could not save ...: "

    static IoError from_errno(int err);
    static IoError from_code(std::error_code ec);
};

// ".<file name>.<pid>.tmp" beside the target ("data" for a name that is not plain UTF-8).
std::filesystem::path temporary_path_for(const std::filesystem::path& target);

// Removes from `folder` the temporary files of saves (".state.json.<pid>.tmp",
// ".<id>.json.<pid>.tmp", ".data.<pid>.tmp") whose process is gone: what a save killed midway
// left behind. Files of running processes, and anything else, are left alone.
void remove_stale_temporary_files(const std::filesystem::path& folder);

// Creates missing parent folders, writes through temporary_path_for(target) and renames it
// over the target. On failure the target is untouched and the temporary file is removed.
Status<IoError> write_atomic(const std::filesystem::path& target, std::string_view bytes);

}  // namespace orilo
