#include "store/unreadable.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>

#include "store/clock.h"

namespace orilo {
namespace {

std::mutex held_back_mutex;
std::set<std::filesystem::path>& held_back_paths() {
    static std::set<std::filesystem::path> paths;
    return paths;
}

std::string too_large_reason(std::size_t limit) {
    constexpr std::size_t mib = std::size_t{1} << 20;
    const std::string size = limit % mib == 0 && limit > 0 ? std::to_string(limit / mib) + " MiB"
                                                           : std::to_string(limit) + " bytes";
    return "it holds more than " + size;
}

std::filesystem::path key_for(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

}  // namespace

FileBytes read_file_bytes(const std::filesystem::path& path, std::size_t limit) {
    FileBytes result;
    if (path.native().find('\0') != std::string::npos)
        return result;
    // The type first: opening a named pipe for reading waits for a writer, and a device such
    // as /dev/zero never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        result.state = FileBytes::State::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        result.state = FileBytes::State::Unreadable;
        result.reason = "it is a folder";
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.state = FileBytes::State::NotAFile;
        return result;
    }
    // Non-blocking, and checked once more: the path may have changed in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        result.state = FileBytes::State::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    if (::fstat(fd, &st) != 0) {
        result.state = FileBytes::State::Unreadable;
        result.reason = std::strerror(errno);
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result.state =
            S_ISDIR(st.st_mode) ? FileBytes::State::Unreadable : FileBytes::State::NotAFile;
        if (S_ISDIR(st.st_mode))
            result.reason = "it is a folder";
        return result;
    }
    const auto give_up = [&](std::string reason) {
        ::close(fd);
        result.state = FileBytes::State::Unreadable;
        result.reason = std::move(reason);
        return result;
    };
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > limit)
        return give_up(too_large_reason(limit));
    std::string bytes;
    if (st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    // The size said is only a hint: a file may grow while it is read, and some files of
    // /proc say 0 and never end.
    char buffer[65536];
    while (true) {
        const std::size_t room = limit - bytes.size();
        // With no room left, one more read tells a file of exactly `limit` bytes from a
        // larger one (a whole buffer: some files of /proc refuse odd counts).
        const std::size_t want = room == 0 ? sizeof buffer : std::min(room, sizeof buffer);
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return give_up(std::strerror(errno));
        if (n == 0)
            break;
        if (room == 0)
            return give_up(too_large_reason(limit));
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.state = FileBytes::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

int rename_noreplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

int move_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to,
                           RenameNoReplace first) {
    const int err = first(from.c_str(), to.c_str());
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP && err != EOPNOTSUPP)
        return err;
    // No such rename here: a hard link cannot replace anything either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0)
            return 0;
        const int unlink_err = errno;
        ::unlink(to.c_str());
        return unlink_err;
    }
    if (errno == EEXIST)
        return EEXIST;
    // No hard links (a folder, or a file system without them): a name checked to be free.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void set_aside_unreadable(const std::filesystem::path& path, std::string_view reason) {
    const std::uint64_t now = unix_ms_now();
    int err = 0;
    // Never replace an earlier copy that was set aside in the same millisecond.
    for (std::uint64_t ms = now; ms < now + 100; ++ms) {
        std::filesystem::path aside = path;
        aside += ".unreadable-" + std::to_string(ms);
        err = move_without_replacing(path, aside);
        if (err == 0) {
            std::cerr << "orilo-desktop: " << path.native() << " could not be read (" << reason
                      << "); it was moved aside to " << aside.native() << "\n";
            return;
        }
        if (err != EEXIST)
            break;
    }
    {
        std::lock_guard lock(held_back_mutex);
        held_back_paths().insert(key_for(path));
    }
    std::cerr << "orilo-desktop: " << path.native() << " could not be read (" << reason
              << ") nor moved aside (" << std::strerror(err) << "); it will not be overwritten\n";
}

void report_not_a_file(const std::filesystem::path& path) {
    std::cerr << "orilo-desktop: " << path.native()
              << " could not be read (it is not a regular file); it was left where it is\n";
}

bool is_held_back(const std::filesystem::path& path) {
    std::lock_guard lock(held_back_mutex);
    return held_back_paths().contains(key_for(path));
}

IoError held_back_error(const std::filesystem::path& path) {
    return {std::make_error_code(std::errc::file_exists),
            path.native() +
                " holds unreadable data that could not be moved aside, so it is "
                "not overwritten"};
}

}  // namespace orilo
