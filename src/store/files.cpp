/*
 * Ties the JSON codec to the disk for state.json and the transcripts, and decides which ids may
 * become file names. Both writers refuse a path that is held back before they encode or write
 * anything.
 */
#include "store/json_codec.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "store/unreadable.h"

namespace orilo {

std::optional<AppData> read_state(const std::filesystem::path& path) {
    return read_own_file<AppData>(path, decode_state);
}

Status<IoError> write_state(const std::filesystem::path& path, const AppData& data) {
    if (is_held_back(path))
        return fail(held_back_error(path));
    return write_atomic(path, encode_state(data));
}

// Neither '/' nor '.' is allowed, so "../x" cannot lead out of the transcripts folder. The cleanup
// of temporary files uses the same test to recognise transcript names, so a wider set here also
// widens what it may delete.
bool is_file_safe_id(std::string_view id) {
    if (id.empty())
        return false;
    for (char ch : id) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                        (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> transcript_file(const std::filesystem::path& data_dir,
                                                     std::string_view id) {
    if (!is_file_safe_id(id))
        return std::nullopt;
    return data_dir / "transcripts" / (std::string(id) + ".json");
}

std::optional<Transcript> read_transcript(const std::filesystem::path& path) {
    return read_own_file<Transcript>(path, decode_transcript);
}

Status<IoError> write_transcript(const std::filesystem::path& path, const Transcript& transcript) {
    if (is_held_back(path))
        return fail(held_back_error(path));
    return write_atomic(path, encode_transcript(transcript));
}

}  // namespace orilo
