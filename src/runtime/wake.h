#pragma once

// The sleeping half of the channels: one coroutine waits until a condition,
// checked under the owner's mutex, holds, and a producer wakes it.
//
// A wait without a deadline parks the coroutine's handler; waking defers it
// to the waker's thread when that is a worker (so a reader and the session it
// feeds tend to share a thread and its caches) and posts it otherwise. Parked
// handlers are known to the io_context, which destroys them, and the
// coroutines they resume, when it shuts down. Cancellation slots (awaitable
// operators) resume a parked wait too. A wait with a deadline parks a timer
// instead, which a producer cancels.

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace orilo::detail {

// A parked waiter: exactly one of resume() and drop() runs, for whoever
// claims it first.
class Parked {
  public:
    virtual ~Parked() = default;
    bool claim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }
    virtual void resume() = 0;
    virtual void drop() = 0;

  private:
    std::atomic<bool> claimed_{false};
};

// Knows every parked waiter of one io_context, to destroy them at shutdown.
class ParkRegistry : public asio::execution_context::service {
  public:
    using key_type = ParkRegistry;
    static inline asio::execution_context::id id;

    explicit ParkRegistry(asio::execution_context& context)
        : asio::execution_context::service(context) {}

    void add(const std::shared_ptr<Parked>& parked) {
        std::lock_guard lock(mutex_);
        parked_.insert(parked);
    }
    void remove(const std::shared_ptr<Parked>& parked) {
        std::lock_guard lock(mutex_);
        parked_.erase(parked);
    }

  private:
    void shutdown() override {
        std::vector<std::shared_ptr<Parked>> all;
        {
            std::lock_guard lock(mutex_);
            all.assign(parked_.begin(), parked_.end());
            parked_.clear();
        }
        for (auto& p : all)
            if (p->claim())
                p->drop();
    }

    std::mutex mutex_;
    std::unordered_set<std::shared_ptr<Parked>> parked_;
};

template <typename Handler>
class ParkedHandler final : public Parked {
  public:
    explicit ParkedHandler(Handler handler) : handler_(std::move(handler)) {}

    void resume() override {
        auto executor = asio::get_associated_executor(handler_);
        // The slot is cleared on the waiter's executor, not the waker's thread, where an
        // awaitable operator may be emitting cancellation into it at the same moment.
        asio::defer(executor, [h = std::move(handler_)]() mutable {
            asio::get_associated_cancellation_slot(h).clear();
            std::move(h)(std::error_code());
        });
    }
    void drop() override {
        Handler gone(std::move(handler_));
        (void)gone;
    }

  private:
    Handler handler_;
};

// Guarded by the owner's mutex.
struct WakeSlot {
    void wake() {
        if (timer_)
            timer_->cancel();
        if (parked_) {
            auto parked = std::move(parked_);
            if (parked->claim()) {
                registry_->remove(parked);
                parked->resume();
            }
        }
    }

    asio::steady_timer* timer_ = nullptr;  // a wait with a deadline
    std::shared_ptr<Parked> parked_;       // a wait without one
    ParkRegistry* registry_ = nullptr;
};

inline void throw_if_cancelled(const asio::cancellation_state& state) {
    if (state.cancelled() != asio::cancellation_type::none)
        throw asio::system_error(asio::error::operation_aborted);
}

// Waits until `ready()` is true; throws asio::system_error(operation_aborted)
// when the waiting coroutine is cancelled.
template <typename Ready>
asio::awaitable<void> wait_until_ready(std::mutex& mutex, WakeSlot& slot, Ready ready) {
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (ready())
                co_return;
        }
        co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::error_code)>(
            [&](auto handler) {
                using H = decltype(handler);
                auto executor = asio::get_associated_executor(handler);
                auto& registry = asio::use_service<ParkRegistry>(
                    asio::query(executor, asio::execution::context));
                auto cancel_slot = asio::get_associated_cancellation_slot(handler);
                auto parked = std::make_shared<ParkedHandler<H>>(std::move(handler));
                std::lock_guard lock(mutex);
                if (ready()) {
                    parked->claim();
                    parked->resume();
                    return;
                }
                registry.add(parked);
                slot.parked_ = parked;
                slot.registry_ = &registry;
                if (cancel_slot.is_connected()) {
                    cancel_slot.assign([weak = std::weak_ptr<Parked>(parked),
                                        registry = &registry](asio::cancellation_type) {
                        auto p = weak.lock();
                        if (p && p->claim()) {
                            registry->remove(p);
                            p->resume();
                        }
                    });
                }
            },
            asio::use_awaitable);
        throw_if_cancelled(co_await asio::this_coro::cancellation_state);
    }
}

// As wait_until_ready, but gives up at `deadline`; false when it gave up.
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
        throw_if_cancelled(co_await asio::this_coro::cancellation_state);
        if (!ec && std::chrono::steady_clock::now() >= deadline)
            co_return false;
    }
}

}  // namespace orilo::detail
