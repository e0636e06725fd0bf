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

// Creates missing parent folders, writes through temporary_path_for(target) and renames it
// over the target. On failure the target is untouched and the temporary file may remain.
Status<IoError> write_atomic(const std::filesystem::path& target, std::string_view bytes);

}  // namespace orilo
