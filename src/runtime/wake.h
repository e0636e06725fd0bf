#pragma once

// The sleeping half of the channels: one coroutine waits until a condition,
// checked under the owner's mutex, holds. It parks a timer that fires only at
// the deadline; a producer wakes it by cancelling that timer. Because the wait
// is an ordinary timer wait, the io_context owns it: shutting the context down
// destroys the waiting coroutine, and cancellation slots (awaitable operators)
// interrupt it.

#include <asio.hpp>
#include <chrono>
#include <mutex>

namespace orilo::detail {

// Guarded by the owner's mutex.
struct WakeSlot {
    void wake() {
        if (timer_)
            timer_->cancel();
    }

    asio::steady_timer* timer_ = nullptr;  // the parked wait, if any
};

// Waits until `ready()` is true or `deadline` passes; true when ready. Throws
// asio::system_error(operation_aborted) when the waiting coroutine is cancelled.
template <typename Ready>
asio::awaitable<bool> wait_until(std::mutex& mutex, WakeSlot& slot, Ready ready,
                                 std::chrono::steady_clock::time_point deadline) {
    {
        std::lock_guard lock(mutex);
        if (ready())
            co_return true;
    }
    asio::steady_timer timer(co_await asio::this_coro::executor, deadline);
    struct Unpark {
        std::mutex& mutex;
        WakeSlot& slot;
        asio::steady_timer* timer;
        ~Unpark() {
            std::lock_guard lock(mutex);
            if (slot.timer_ == timer)
                slot.timer_ = nullptr;
        }
    } unpark{mutex, slot, &timer};

    for (;;) {
        std::error_code ec;
        auto token = asio::redirect_error(asio::use_awaitable, ec);
        co_await asio::async_initiate<decltype(token), void(std::error_code)>(
            [&](auto handler) {
                std::lock_guard lock(mutex);
                timer.async_wait(std::move(handler));
                if (ready())
                    timer.cancel();
                else
                    slot.timer_ = &timer;
            },
            token);
        {
            std::lock_guard lock(mutex);
            slot.timer_ = nullptr;
            if (ready())
                co_return true;
        }
        asio::cancellation_state state = co_await asio::this_coro::cancellation_state;
        if (state.cancelled() != asio::cancellation_type::none)
            throw asio::system_error(asio::error::operation_aborted);
        if (!ec && std::chrono::steady_clock::now() >= deadline)
            co_return false;
    }
}

}  // namespace orilo::detail
