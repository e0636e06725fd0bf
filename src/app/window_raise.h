#pragma once

// One window per data folder: a second start finds the folder locked and asks the running
// program, over a local socket in the folder, to raise its window instead of opening another.

#include <QLocalServer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/result.h"
#include "store/data_folder_lock.h"

namespace orilo::app {

// In the running program: answers each request by running `raise` on the UI thread.
class RaiseListener {
  public:
    // Needs the folder's lock held: a socket file left by a killed program is replaced.
    static Result<std::unique_ptr<RaiseListener>, std::string> listen(
        const std::filesystem::path& dir, std::function<void()> raise);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

  private:
    explicit RaiseListener(std::function<void()> raise) : raise_(std::move(raise)) {}
    std::function<void()> raise_;
    QLocalServer server_;
};

// The lock when this start is the first on `dir`; nothing when the program already running on
// it raised its window; an error to show when it holds the folder but does not answer within
// `patience` (hung, or started by a version that does not listen). A program that quits
// meanwhile leaves the folder to this start.
Result<std::optional<DataFolderLock>, std::string> claim_data_folder(
    const std::filesystem::path& dir, std::chrono::milliseconds patience = std::chrono::seconds(8));

}  // namespace orilo::app
