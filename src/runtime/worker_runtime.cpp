/*
 * Runs one asio io_context on a fixed set of threads and ends it within a time limit. The runtime,
 * its threads and the Holds share one Shared block through shared_ptr, and its mutex guards the
 * two counts and the shutdown result. A thread that leaves run() lowers `running`, which shutdown
 * waits on; a destroyed Hold lowers `holds`, which wait_for_holds waits on. Shutdown does not look
 * at holds, so a caller that wants held tasks to finish calls wait_for_holds first.
 */
#include "runtime/worker_runtime.h"

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orilo {

struct WorkerRuntime::Shared {
    // Optional, so that shutdown can destroy the context while Holds still keep the rest of Shared
    // alive.
    std::optional<asio::io_context> context{std::in_place, kThreads};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
        context->get_executor()};

    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
    std::vector<std::thread> threads;
    std::optional<bool> shutdown_result;
    int holds = 0;
    std::condition_variable released;
};

WorkerRuntime::Hold::~Hold() {
    // A moved-from Hold has a null pointer, so one call of hold() is taken back once.
    if (!shared_)
        return;
    std::lock_guard lock(shared_->mutex);
    if (--shared_->holds == 0)
        shared_->released.notify_all();
}

WorkerRuntime::Hold WorkerRuntime::hold() {
    std::lock_guard lock(shared_->mutex);
    ++shared_->holds;
    return Hold(shared_);
}

bool WorkerRuntime::wait_for_holds(std::chrono::milliseconds limit) {
    std::unique_lock lock(shared_->mutex);
    return shared_->released.wait_for(lock, limit, [&] { return shared_->holds == 0; });
}

WorkerRuntime::WorkerRuntime() : shared_(std::make_shared<Shared>()) {
    std::signal(SIGPIPE, SIG_IGN);
    // Set in full before a thread starts, so an early shutdown also waits for threads that have
    // not reached run() yet.
    shared_->running = kThreads;
    for (int i = 0; i < kThreads; ++i) {
        // Each thread holds the context too, so a thread left running past a
        // shutdown limit never outlives it.
        shared_->threads.emplace_back([shared = shared_] {
            shared->context->run();
            std::lock_guard lock(shared->mutex);
            --shared->running;
            shared->ended.notify_all();
        });
    }
}

WorkerRuntime::~WorkerRuntime() {
    shutdown(std::chrono::seconds(1));
}

asio::any_io_executor WorkerRuntime::executor() const {
    if (!shared_->context) {
        std::fprintf(stderr, "orilo-desktop: the worker runtime is used after its shutdown\n");
        std::abort();
    }
    return shared_->context->get_executor();
}

bool WorkerRuntime::is_shut_down() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->shutdown_result.has_value();
}

bool WorkerRuntime::shutdown(std::chrono::milliseconds limit) {
    std::vector<std::thread> threads;
    {
        std::unique_lock lock(shared_->mutex);
        if (shared_->shutdown_result)
            return *shared_->shutdown_result;
        shared_->work.reset();
        shared_->context->stop();
        bool all_ended =
            shared_->ended.wait_for(lock, limit, [&] { return shared_->running == 0; });
        shared_->shutdown_result = all_ended;
        threads.swap(shared_->threads);
        if (!all_ended) {
            // A std::thread destroyed while joinable ends the program, so the threads are detached
            // before the vector goes.
            for (auto& t : threads)
                t.detach();
            return false;
        }
    }
    // The mutex is free again here, and must be: destroying the context can destroy a task that
    // owns a Hold, whose destructor locks it.
    for (auto& t : threads)
        t.join();
    // Destroys the suspended tasks and everything they own, here, now that no
    // thread runs the context.
    shared_->context.reset();
    return true;
}

void WorkerRuntime::report_failure(std::exception_ptr error) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const asio::system_error& e) {
        if (e.code() == asio::error::operation_aborted)
            return;
        std::fprintf(stderr, "orilo-desktop: a background task failed: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orilo-desktop: a background task failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "orilo-desktop: a background task failed\n");
    }
}

}  // namespace orilo
