#include "store/unreadable.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::filesystem::path key_for(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return (ec ? path : absolute).lexically_normal();
}

}  // namespace

FileBytes read_file_bytes(const std::filesystem::path& path) {
    FileBytes result;
    if (path.native().find('\0') != std::string::npos)
        return result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        result.state = FileBytes::State::Unreadable;
        result.reason = std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        result.state = FileBytes::State::Unreadable;
        result.reason = S_ISDIR(st.st_mode) ? "it is a folder" : std::strerror(errno);
        ::close(fd);
        return result;
    }
    std::string bytes;
    if (st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.state = FileBytes::State::Unreadable;
            result.reason = std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.state = FileBytes::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

void set_aside_unreadable(const std::filesystem::path& path, std::string_view reason) {
    const std::uint64_t now = unix_ms_now();
    int err = 0;
    // Never replace an earlier copy that was set aside in the same millisecond.
    for (std::uint64_t ms = now; ms < now + 100; ++ms) {
        std::filesystem::path aside = path;
        aside += ".unreadable-" + std::to_string(ms);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            std::cerr << "orilo-desktop: " << path.native() << " could not be read (" << reason
                      << "); it was moved aside to " << aside.native() << "\n";
            return;
        }
        err = errno;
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
