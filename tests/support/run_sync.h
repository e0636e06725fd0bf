#pragma once

// Runs a coroutine on the worker runtime and blocks the test until it ends. No time limit: a
// loaded machine may take long, and a task that never ends is caught by the test's timeout.

#include <asio.hpp>
#include <future>
#include <memory>

#include "runtime/worker_runtime.h"

namespace orilo::testing {

template <typename T>
T run_sync(WorkerRuntime& runtime, asio::awaitable<T> task) {
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    // Wrapped, because co_spawn wants results that can be default-constructed.
    auto body = [](asio::awaitable<T> inner,
                   std::shared_ptr<std::promise<T>> out) -> asio::awaitable<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(inner);
                out->set_value();
            } else {
                out->set_value(co_await std::move(inner));
            }
        } catch (...) {
            out->set_exception(std::current_exception());
        }
    };
    asio::co_spawn(runtime.executor(), body(std::move(task), promise), asio::detached);
    return future.get();
}

}  // namespace orilo::testing
