#pragma once

// Files written on a thread of their own, so the disk's time (its flush to the device above
// all) does not hold the frame that shows what the user just did. Batches are written one
// after the other in the order they were given, and their results are taken in that order on
// the caller's thread; every other write of the same files takes them first, so the files are
// written in the order the saves were asked for.

#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "runtime/result.h"
#include "store/atomic_write.h"

namespace orilo::app {

class BackgroundSave {
  public:
    struct File {
        std::filesystem::path path;
        std::function<std::string()> bytes;  // called on the writing thread
    };
    struct Batch {
        std::string tag;
        std::vector<Status<IoError>> results;  // one per file, in order
    };

    BackgroundSave() = default;
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;
    // Waits for every batch.
    ~BackgroundSave();

    // Writes each file as a save does (refused for a path held back as unreadable) once the
    // batches before are written, then calls `written` on the writing thread: by then take()
    // has the batch.
    void start(std::string tag, std::vector<File> files, std::function<void()> written);
    bool busy() const { return !pending_.empty(); }
    // The batches written so far, oldest first; with `wait`, every batch, once written.
    std::vector<Batch> take(bool wait);

  private:
    struct Pending {
        std::string tag;
        std::shared_future<std::vector<Status<IoError>>> results;
        std::thread writer;
    };
    std::deque<Pending> pending_;
};

}  // namespace orilo::app
