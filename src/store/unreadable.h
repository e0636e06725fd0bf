#pragma once

// Our own files that exist but cannot be read are kept, never overwritten: the reader moves
// such a file aside as "<name>.unreadable-<unix ms>" in its folder. When even that fails the
// path is held back, and every later save to it fails instead of replacing the file.
// What is neither a file nor a folder (a named pipe, a link to a device) is not opened for
// reading at all and is left where it is; a save replaces it, never writing through it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/result.h"
#include "store/atomic_write.h"

namespace orilo {

// What reading one of our files found.
struct FileBytes {
    enum class State { Missing, Read, Unreadable, NotAFile };
    State state = State::Missing;
    std::string bytes;   // when Read
    std::string reason;  // when Unreadable
};

// No file of ours comes near this size. A larger one, whatever its size is said to be (a
// sparse file, a link to a /proc file that never ends), is unreadable rather than a start
// that runs out of memory.
inline constexpr std::size_t kMaxOwnFileBytes = std::size_t{256} << 20;

// Reads the whole file. A missing file (or a missing folder on the way) is Missing; a
// folder, a failed read, a file of more than `limit` bytes and the like are Unreadable;
// anything else that is not a regular file is NotAFile, found without opening it (so a
// named pipe cannot block the reader). Never reads more than `limit` bytes and one more.
FileBytes read_file_bytes(const std::filesystem::path& path, std::size_t limit = kMaxOwnFileBytes);

// Moves the file aside and says so on standard error; when the move fails, holds the path
// back and says that instead.
void set_aside_unreadable(const std::filesystem::path& path, std::string_view reason);

// Says on standard error that the path is not a regular file and was left alone.
void report_not_a_file(const std::filesystem::path& path);

// Moves `from` to `to` unless something is at `to`: the move never replaces anything. Uses
// `rename_noreplace` first (renameat2 with RENAME_NOREPLACE unless a test gives another);
// where the file system has no such rename, a hard link then an unlink, and where it has no
// hard links either (or `from` is a folder), a rename to a name checked to be free.
// 0, or the errno of the failure (EEXIST when `to` is taken).
using RenameNoReplace = int (*)(const char* from, const char* to);
int rename_noreplace(const char* from, const char* to);
int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to,
                           RenameNoReplace first = rename_noreplace);

// Whether saves to this path are refused for the rest of the run.
bool is_held_back(const std::filesystem::path& path);

// The failure of a save to a held-back path.
IoError held_back_error(const std::filesystem::path& path);

// Reads and decodes one of our files: nothing when it is missing or unreadable (then set
// aside), the record otherwise.
template <typename T, typename Decode>
std::optional<T> read_own_file(const std::filesystem::path& path, Decode decode) {
    FileBytes file = read_file_bytes(path);
    if (file.state == FileBytes::State::Missing)
        return std::nullopt;
    if (file.state == FileBytes::State::NotAFile) {
        report_not_a_file(path);
        return std::nullopt;
    }
    if (file.state == FileBytes::State::Unreadable) {
        set_aside_unreadable(path, file.reason);
        return std::nullopt;
    }
    auto decoded = decode(file.bytes);
    if (!decoded) {
        set_aside_unreadable(path, decoded.error().message);
        return std::nullopt;
    }
    return std::move(decoded).value();
}

}  // namespace orilo
