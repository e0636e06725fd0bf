/*
 * Runs a worker runtime on real threads and checks how it behaves from outside: posted tasks
 * overlap, outstanding holds delay a wait, shutdown destroys suspended coroutines, and a throwing
 * task leaves the runtime usable. Results come back through atomics, latches and shared pointers,
 * and short sleeps give the workers time to reach the state under test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <set>
#include <thread>

#include "runtime/channel.h"
#include "support/run_sync.h"

namespace orilo {
namespace {

using namespace std::chrono_literals;

TEST(WorkerRuntime, RunsTasksOnTwoThreadsAtOnce) {
    WorkerRuntime runtime;
    std::latch both_running(2);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> done = 0;
    for (int i = 0; i < 2; ++i) {
        asio::post(runtime.executor(), [&] {
            {
                std::lock_guard lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            both_running.arrive_and_wait();  // deadlocks unless two threads run
            ++done;
        });
    }
    // Each task inserts its id before raising done, so once done reads 2 the set can be read here
    // without the mutex.
    while (done < 2)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerRuntime, WaitsForItsHoldsUpToTheLimit) {
    WorkerRuntime runtime;
    EXPECT_TRUE(runtime.wait_for_holds(0ms));
    std::optional<WorkerRuntime::Hold> held(runtime.hold());
    {
        // Two holds are out inside this block. If the moved-from one released as well, the count
        // could reach zero while held is still out, and the 20ms wait below would succeed.
        WorkerRuntime::Hold moved = runtime.hold();
        WorkerRuntime::Hold again(std::move(moved));
    }
    EXPECT_FALSE(runtime.wait_for_holds(20ms));
    std::thread releaser([&] {
        std::this_thread::sleep_for(20ms);
        held.reset();
    });
    EXPECT_TRUE(runtime.wait_for_holds(10s));
    releaser.join();
}

// Records whether the coroutine frame that owns it was destroyed.
struct DropFlag {
    explicit DropFlag(std::shared_ptr<std::atomic<bool>> flag) : dropped(std::move(flag)) {}
    DropFlag(DropFlag&&) = default;
    std::shared_ptr<std::atomic<bool>> dropped;
    ~DropFlag() {
        // A moved-from flag has a null pointer, so the temporaries passed on the way into the
        // coroutine frame report nothing.
        if (dropped)
            *dropped = true;
    }
};

TEST(WorkerRuntime, ShutdownDestroysSuspendedTasks) {
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    auto [tx, rx] = make_channel<int>();
    {
        WorkerRuntime runtime;
        // The receiver and the flag are parameters, not captures: the closure dies with this
        // statement, while the frame keeps its own parameters.
        runtime.spawn([](ChannelReceiver<int> r, DropFlag flag) -> asio::awaitable<void> {
            (void)flag;
            co_await r.receive();  // never comes: the sender stays alive
        }(std::move(rx), DropFlag{dropped}));
        std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(*dropped);
        EXPECT_TRUE(runtime.shutdown(1s));
        EXPECT_TRUE(*dropped);
        EXPECT_TRUE(runtime.shutdown(1s));  // again: no effect
    }
    EXPECT_FALSE(tx.send(1));  // the receiver went with the task
}

TEST(WorkerRuntime, ShutdownWaitsAtMostTheLimitForABusyThread) {
    auto runtime = std::make_unique<WorkerRuntime>();
    // Shared, because the busy thread outlives this test's stack frame.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::latch>(1);
    asio::post(runtime->executor(), [release, started] {
        started->count_down();
        while (!*release)
            std::this_thread::sleep_for(1ms);
    });
    // Shutdown must meet a task that is already running, not one still queued.
    started->wait();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(runtime->shutdown(50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    runtime.reset();  // must not wait for the busy thread either
    *release = true;
}

TEST(WorkerRuntime, AFailedTaskDoesNotStopTheRuntime) {
    WorkerRuntime runtime;
    runtime.spawn([]() -> asio::awaitable<void> {
        // The co_return after the throw makes this lambda a coroutine, so the exception is raised
        // inside the task and not at the call.
        throw std::runtime_error("deliberate");
        co_return;
    }());
    EXPECT_EQ(testing::run_sync(runtime, []() -> asio::awaitable<int> { co_return 3; }()), 3);
}

}  // namespace
}  // namespace orilo
