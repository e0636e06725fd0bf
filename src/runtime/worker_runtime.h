#pragma once

// The worker runtime: one io_context run by exactly two threads. Sessions and
// short background tasks run on it as coroutines.

#include <asio.hpp>
#include <chrono>
#include <memory>

namespace orilo {

class WorkerRuntime {
    struct Shared;

  public:
    static constexpr int kThreads = 2;

    // Starts the two worker threads. Also makes writes to a closed pipe fail
    // with EPIPE instead of killing the program (children get the default back).
    WorkerRuntime();
    ~WorkerRuntime();
    WorkerRuntime(const WorkerRuntime&) = delete;
    WorkerRuntime& operator=(const WorkerRuntime&) = delete;

    asio::any_io_executor executor() const;

    // Runs `task` detached. An exception escaping it is printed to standard
    // error; cancellation ends it quietly.
    template <typename Awaitable>
    void spawn(Awaitable task) {
        asio::co_spawn(executor(), std::move(task), &WorkerRuntime::report_failure);
    }

    // Held by a task whose end the program's exit waits for (an agent client
    // being stopped); dropping it, also with the task that owns it, lets go.
    class Hold {
      public:
        Hold(Hold&& other) noexcept = default;
        Hold& operator=(Hold&&) = delete;
        Hold(const Hold&) = delete;
        ~Hold();

      private:
        friend class WorkerRuntime;
        explicit Hold(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
        std::shared_ptr<Shared> shared_;
    };
    Hold hold();
    // Waits at most `limit` until no Hold is left; true when none is.
    bool wait_for_holds(std::chrono::milliseconds limit);

    // Stops the threads and waits for them at most `limit`. When they have
    // ended, every task still suspended is destroyed with what it owns (child
    // processes are killed); true. When a thread is still busy after `limit`
    // the threads are left to finish on their own and false is returned.
    // Later calls do nothing and return the first call's answer.
    bool shutdown(std::chrono::milliseconds limit);

    bool is_shut_down() const;

  private:
    static void report_failure(std::exception_ptr error);

    std::shared_ptr<Shared> shared_;
};

}  // namespace orilo
