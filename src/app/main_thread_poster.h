#pragma once

// Posting closures from worker threads to the Qt event loop of the main thread.

#include <atomic>

#include "runtime/main_thread.h"

namespace orilo::app {

// Queues each closure on the application object. A post made while the loop does not run
// (before run() starts it, or after it ended) is dropped, and so is a queued closure that is
// reached only after the loop ended.
class QtMainThreadPoster final : public MainThreadPoster {
  public:
    void post(Closure task) override;

    // Set by the code that runs the event loop, around it.
    void set_loop_running(bool running) { running_->store(running); }

  private:
    std::shared_ptr<std::atomic<bool>> running_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace orilo::app
