#pragma once

// Transcript files: transcripts/<conversation id>.json below the data folder.

#include <filesystem>
#include <optional>
#include <string_view>

#include "runtime/result.h"
#include "store/atomic_write.h"
#include "store/transcript.h"

namespace orilo {

// Ids that may name a file: not empty, only ASCII letters, digits, '-' and '_'.
bool is_file_safe_id(std::string_view id);

// The transcript file of a conversation, or nothing for an id that is not file-safe: such a
// conversation has no transcript file to read, write or delete.
std::optional<std::filesystem::path> transcript_file(const std::filesystem::path& data_dir,
                                                     std::string_view id);

// Nothing when the file is missing or cannot be read; an unreadable file is moved aside.
std::optional<Transcript> read_transcript(const std::filesystem::path& path);

// Writes the pretty form atomically. Fails for a path held back as unreadable.
Status<IoError> write_transcript(const std::filesystem::path& path, const Transcript& transcript);

}  // namespace orilo
