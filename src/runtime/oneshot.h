#pragma once

// A one-shot slot: one value, sent once, received once. A sender dropped
// without sending closes the slot, which the receiver sees as "closed".

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "runtime/result.h"
#include "runtime/wake.h"

namespace orilo {

enum class OneShotError { Empty, Closed };

namespace detail {
template <typename T>
struct OneShotState {
    std::mutex mutex;
    std::optional<T> value;
    bool sender_alive = true;
    bool receiver_alive = true;
    WakeSlot wake;

    bool ready() const { return value.has_value() || !sender_alive; }
};
}  // namespace detail

template <typename T>
class OneShotSender {
  public:
    OneShotSender() = default;
    explicit OneShotSender(std::shared_ptr<detail::OneShotState<T>> state)
        : state_(std::move(state)) {}
    OneShotSender(OneShotSender&&) noexcept = default;
    OneShotSender& operator=(OneShotSender&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~OneShotSender() { drop(); }

    // Completes the slot; false (value dropped) when the receiver is gone.
    bool send(T value) {
        if (!state_)
            return false;
        bool delivered = false;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->receiver_alive) {
                state_->value.emplace(std::move(value));
                delivered = true;
            }
            state_->sender_alive = false;
            state_->wake.wake();
        }
        state_.reset();
        return delivered;
    }

    bool receiver_gone() const {
        if (!state_)
            return true;
        std::lock_guard lock(state_->mutex);
        return !state_->receiver_alive;
    }

  private:
    void drop() {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            state_->sender_alive = false;
            state_->wake.wake();
        }
        state_.reset();
    }

    std::shared_ptr<detail::OneShotState<T>> state_;
};

template <typename T>
class OneShotReceiver {
  public:
    OneShotReceiver() = default;
    explicit OneShotReceiver(std::shared_ptr<detail::OneShotState<T>> state)
        : state_(std::move(state)) {}
    OneShotReceiver(OneShotReceiver&&) noexcept = default;
    OneShotReceiver& operator=(OneShotReceiver&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~OneShotReceiver() { drop(); }

    // The value when it has come; Closed once it has been taken or can never come.
    Result<T, OneShotError> try_receive() {
        if (!state_)
            return fail(OneShotError::Closed);
        std::optional<T> taken;
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->value) {
                return fail(state_->sender_alive ? OneShotError::Empty : OneShotError::Closed);
            }
            taken.swap(state_->value);
        }
        state_.reset();
        return std::move(*taken);
    }

    // Waits for the value; nothing when the sender was dropped without one.
    asio::awaitable<std::optional<T>> receive() {
        co_await wait_ready();
        auto got = try_receive();
        if (!got.ok())
            co_return std::nullopt;
        co_return std::move(got).value();
    }

    // Waits until the value has come or the slot has closed, taking nothing.
    asio::awaitable<void> wait_ready() {
        if (!state_)
            co_return;
        auto& s = *state_;
        co_await detail::wait_until_ready(s.mutex, s.wake, [&s] { return s.ready(); });
    }

    // As wait_ready, but gives up at `deadline`; false when it gave up.
    asio::awaitable<bool> wait_ready_until(std::chrono::steady_clock::time_point deadline) {
        if (!state_)
            co_return true;
        auto& s = *state_;
        co_return co_await detail::wait_until(
            s.mutex, s.wake, [&s] { return s.ready(); }, deadline);
    }

  private:
    void drop() {
        if (!state_)
            return;
        std::optional<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            dropped.swap(state_->value);
        }
        state_.reset();
    }

    std::shared_ptr<detail::OneShotState<T>> state_;
};

template <typename T>
std::pair<OneShotSender<T>, OneShotReceiver<T>> make_oneshot() {
    auto state = std::make_shared<detail::OneShotState<T>>();
    return {OneShotSender<T>(state), OneShotReceiver<T>(state)};
}

}  // namespace orilo
