#pragma once

// The data folder belongs to one running program at a time: two that each write their whole
// state would erase each other's conversations. The lock is an flock on a file inside the
// folder, so the kernel lets it go when the process ends, however it ends.

#include <filesystem>
#include <string>

#include "runtime/result.h"

namespace orilo {

class DataFolderLock {
  public:
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    enum class Refusal { held_by_another, error };
    struct Refused {
        Refusal why = Refusal::error;
        std::string message;
    };

    // Never waits: another process holding the folder is an answer, not something to wait
    // for. The file's descriptor is not passed on to child processes, so an agent client
    // that outlives the program does not keep the folder.
    static Result<DataFolderLock, Refused> take(const std::filesystem::path& dir);

    static std::filesystem::path file_in(const std::filesystem::path& dir) { return dir / "lock"; }

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace orilo
