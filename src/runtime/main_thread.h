#pragma once

// How worker code hands a closure to the main thread. The main thread's event
// loop provides the implementation; worker code sees only this interface.

#include "runtime/closure.h"

namespace orilo {

class MainThreadPoster {
  public:
    virtual ~MainThreadPoster() = default;

    // Queues `task` to run on the main thread. Callable from any thread. When no
    // event loop runs (not yet, or not any more) the task is dropped unrun.
    virtual void post(Closure task) = 0;
};

}  // namespace orilo
