#pragma once

// state.json: read and written whole.

#include <filesystem>
#include <optional>

#include "runtime/result.h"
#include "store/atomic_write.h"
#include "store/records.h"

namespace orilo {

// Nothing when the file is missing or cannot be read; an unreadable file is moved aside
// (see store/unreadable.h), so the next save does not destroy it.
std::optional<AppData> read_state(const std::filesystem::path& path);

// Writes the pretty form atomically. Fails for a path held back as unreadable.
Status<IoError> write_state(const std::filesystem::path& path, const AppData& data);

}  // namespace orilo
