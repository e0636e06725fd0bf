/*
 * Writes batches of files on threads chained so that each waits for the one before, and hands
 * their results back in starting order.
 */
#include "app/background_save.h"

#include <chrono>
#include <utility>

#include "store/unreadable.h"

namespace orilo::app {

// Destroying a joinable std::thread ends the program, so every writer is joined first.
BackgroundSave::~BackgroundSave() {
    take(true);
}

void BackgroundSave::start(std::string tag, std::vector<File> files,
                           std::function<void()> written) {
    std::shared_future<std::vector<Status<IoError>>> before;
    if (!pending_.empty())
        before = pending_.back().results;
    std::promise<std::vector<Status<IoError>>> done;
    std::shared_future<std::vector<Status<IoError>>> results = done.get_future().share();
    std::thread writer([before, files = std::move(files), written = std::move(written),
                        done = std::move(done)]() mutable {
        if (before.valid())
            before.wait();
        std::vector<Status<IoError>> out;
        for (const File& file : files) {
            // A path held back still yields a result, keeping results and files matched by index.
            if (is_held_back(file.path))
                out.push_back(fail(held_back_error(file.path)));
            else
                out.push_back(write_atomic(file.path, file.bytes()));
        }
        // Set before the callback, so that a take(false) it leads to finds this batch ready.
        done.set_value(std::move(out));
        written();
    });
    pending_.push_back({std::move(tag), std::move(results), std::move(writer)});
}

std::vector<BackgroundSave::Batch> BackgroundSave::take(bool wait) {
    std::vector<Batch> taken;
    while (!pending_.empty()) {
        Pending& first = pending_.front();
        // Stopping at the first unfinished batch misses nothing: later ones wait for it.
        if (!wait && first.results.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            break;
        taken.push_back({std::move(first.tag), first.results.get()});
        first.writer.join();
        pending_.pop_front();
    }
    return taken;
}

}  // namespace orilo::app
