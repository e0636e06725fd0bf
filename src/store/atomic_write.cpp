/*
 * Replaces files through a temporary neighbour and clears away the neighbours that interrupted
 * saves left behind. write_atomic fills the file named by temporary_path_for and renames it over
 * the target; the process id in that name lets remove_stale_temporary_files tell a dead save from
 * a running one. temporary_file_pid takes apart what temporary_path_for builds, so the two must
 * change together, and a new kind of target name must be added to the parser before its leftovers
 * are cleaned up.
 */
#include "store/atomic_write.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "store/text.h"
#include "store/transcript_file.h"

namespace orilo {
namespace {

bool holds_zero_byte(const std::filesystem::path& p) {
    // The system calls take C strings, which end at the first zero byte, so such a path would name
    // a different file.
    return p.native().find('\0') != std::string::npos;
}

IoError zero_byte_error() {
    return {std::make_error_code(std::errc::invalid_argument),
            "file name contained an unexpected NUL byte"};
}

// The process id in a name that temporary_path_for makes for one of our files.
std::optional<pid_t> temporary_file_pid(std::string_view name) {
    if (!name.starts_with('.') || !name.ends_with(".tmp"))
        return std::nullopt;
    // Cuts the leading dot and ".tmp": ".state.json.4711.tmp" becomes "state.json.4711", which the
    // last dot splits into "state.json" and "4711". For ".tmp" itself the length wraps round to
    // npos, leaving "tmp", which has no dot and is refused below.
    name = name.substr(1, name.size() - 1 - 4);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view target = name.substr(0, dot);
    const std::string_view digits = name.substr(dot + 1);
    const bool ours =
        target == "state.json" || target == "data" ||
        (target.ends_with(".json") && is_file_safe_id(target.substr(0, target.size() - 5)));
    // Nine digits are at most 999999999, which fits a 32-bit pid, so neither stol nor the cast can
    // overflow.
    if (!ours || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
    if (pid <= 0)
        return std::nullopt;
    return pid;
}

bool process_is_gone(pid_t pid) {
    // Signal 0 delivers nothing and just checks the pid. A failure with EPERM means that the
    // process exists under another user, so ESRCH alone counts as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void remove_stale_temporary_files(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        const std::optional<pid_t> pid = temporary_file_pid(path.filename().native());
        std::error_code type_error;
        // is_regular_file follows links, so a link to a regular file needs the second test to be
        // passed over.
        if (!pid || !it->is_regular_file(type_error) || it->is_symlink(type_error))
            continue;
        if (process_is_gone(*pid))
            ::unlink(path.c_str());
    }
}

IoError IoError::from_errno(int err) {
    return from_code(std::error_code(err, std::generic_category()));
}

IoError IoError::from_code(std::error_code ec) {
    return {ec, ec.message()};
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target) {
    const std::filesystem::path file = target.filename();
    std::string name = file.native();
    if (name.empty() || name == "." || name == ".." || !text::is_valid_utf8(name))
        name = "data";
    // Staying in the target's folder keeps the rename within one file system. The name differs
    // between processes but not between threads, so two saves of one target in the same process
    // must not overlap.
    return target.parent_path() / ("." + name + "." + std::to_string(getpid()) + ".tmp");
}

Status<IoError> write_atomic(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path parent = target.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec)
            return fail(IoError::from_code(ec));
    }

    const std::filesystem::path temp = temporary_path_for(target);
    if (holds_zero_byte(temp) || holds_zero_byte(target))
        return fail(zero_byte_error());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(IoError::from_errno(errno));

    // A temporary file left behind would hold space that a full disk needs for the next
    // save, so every failure from here on removes it.
    auto give_up = [&temp](int open_fd, IoError e) {
        if (open_fd >= 0)
            ::close(open_fd);
        ::unlink(temp.c_str());
        return fail(std::move(e));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than offered: if 6 of 10 are taken, the next call starts at
        // offset 6 with 4 left. Empty input skips the loop and yields an empty file.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return give_up(fd, IoError::from_errno(errno));
        if (n == 0) {
            return give_up(
                fd, {std::make_error_code(std::errc::io_error), "failed to write whole buffer"});
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so that the target's name does not come to stand for contents
    // that are not on the disk yet.
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return give_up(fd, IoError::from_errno(errno));
    }
    // Some file systems report a failed write only here. EINTR still closes the file, and
    // its bytes are already on the disk.
    if (::close(fd) != 0 && errno != EINTR)
        return give_up(-1, IoError::from_errno(errno));

    if (::rename(temp.c_str(), target.c_str()) != 0)
        return give_up(-1, IoError::from_errno(errno));
    return Unit{};
}

}  // namespace orilo
