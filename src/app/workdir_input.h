#pragma once

// A working folder typed by the user, turned into the folder to store.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/result.h"
#include "store/data_dir.h"

namespace orilo::app {

// "~" alone, or followed by "/" or "\", stands for the home folder ("." when none is known);
// "~name" and every other text are taken as they are.
std::string expand_home(std::string_view trimmed, const Environment& env = process_environment());

// Nothing for a blank text. Else the canonical path of the folder, or, when the text names
// no folder, the message to show under the input (not translated).
std::optional<Result<std::string, std::string>> resolve_workdir_input(
    std::string_view text, const Environment& env = process_environment());

// A folder picked in the dialog, taken exactly as it is (no trimming, no "~"): its canonical
// path, or the message to show under the input when it is no folder (any more).
Result<std::string, std::string> resolve_chosen_folder(std::string_view folder);

}  // namespace orilo::app
