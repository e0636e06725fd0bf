/*
 * Takes an exclusive flock on a file in the data folder and keeps it for as long as the object
 * owns the descriptor. A descriptor of -1 marks an object that owns nothing: one moved from, or
 * one for a read-only folder without a lock file. The lock file stays on disk after release; if it
 * were removed, a second program could lock a new file while the first still held the old one.
 */
#include "store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orilo {

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and so drop the lock.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

Result<DataFolderLock, DataFolderLock::Refused> DataFolderLock::take(
    const std::filesystem::path& dir) {
    const std::filesystem::path path = file_in(dir);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    // A read-only data folder may still hold a lock file made earlier. Without one there is
    // nothing to lock on, but then no save can replace state.json either: the user still
    // reads their conversations.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno == ENOENT)
            return DataFolderLock(-1);
    }
    if (fd < 0)
        return fail(Refused{Refusal::error, "could not open the lock file " + path.string() + ": " +
                                                std::strerror(errno)});
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Kept aside because close can change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return fail(Refused{Refusal::held_by_another, {}});
        return fail(Refused{Refusal::error,
                            "could not lock " + path.string() + ": " + std::strerror(error)});
    }
    return DataFolderLock(fd);
}

}  // namespace orilo
