#pragma once

// An unbounded multi-producer, single-consumer channel. Sending never waits;
// receiving waits in a coroutine. The channel ends for the receiver once every
// sender is gone and the queue is drained; it closes for senders once the
// receiver is closed or dropped.

#include <asio.hpp>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/result.h"
#include "runtime/wake.h"

namespace orilo {

enum class TryReceiveError { Empty, Ended };

namespace detail {
template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::deque<T> items;
    std::size_t senders = 1;
    bool receiver_open = true;
    WakeSlot wake;

    bool ready() const { return !items.empty() || senders == 0; }
};
}  // namespace detail

template <typename T>
class ChannelSender {
  public:
    ChannelSender() = default;
    explicit ChannelSender(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {}
    ChannelSender(const ChannelSender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    ChannelSender(ChannelSender&& other) noexcept = default;
    ChannelSender& operator=(ChannelSender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~ChannelSender() { reset(); }

    // Queues `value`; false (and `value` dropped) when the receiver is closed.
    bool send(T value) const {
        if (!state_)
            return false;
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_open)
            return false;
        state_->items.push_back(std::move(value));
        state_->wake.wake();
        return true;
    }

    // Queues every item of `values` in order under one lock, emptying it;
    // false (all dropped) when the receiver is closed.
    bool send_all(std::vector<T>& values) const {
        if (values.empty())
            return !is_closed();
        if (!state_)
            return false;
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_open)
            return false;
        for (auto& v : values)
            state_->items.push_back(std::move(v));
        values.clear();
        state_->wake.wake();
        return true;
    }

    bool is_closed() const {
        if (!state_)
            return true;
        std::lock_guard lock(state_->mutex);
        return !state_->receiver_open;
    }

    // Drops this sender's share now.
    void reset() {
        if (!state_)
            return;
        {
            std::lock_guard lock(state_->mutex);
            if (--state_->senders == 0)
                state_->wake.wake();
        }
        state_.reset();
    }

  private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class ChannelReceiver {
  public:
    ChannelReceiver() = default;
    explicit ChannelReceiver(std::shared_ptr<detail::ChannelState<T>> state)
        : state_(std::move(state)) {}
    ChannelReceiver(ChannelReceiver&&) noexcept = default;
    ChannelReceiver& operator=(ChannelReceiver&& other) noexcept {
        if (this != &other) {
            drop();
            state_ = std::move(other.state_);
            local_ = std::move(other.local_);
        }
        return *this;
    }
    ChannelReceiver(const ChannelReceiver&) = delete;
    ChannelReceiver& operator=(const ChannelReceiver&) = delete;
    ~ChannelReceiver() { drop(); }

    Result<T, TryReceiveError> try_receive() {
        if (!state_)
            return fail(TryReceiveError::Ended);
        if (local_.empty()) {
            // Takes everything queued at once: one lock per batch, not per item.
            std::lock_guard lock(state_->mutex);
            if (state_->items.empty())
                return fail(state_->senders == 0 ? TryReceiveError::Ended : TryReceiveError::Empty);
            local_.swap(state_->items);
        }
        T value = std::move(local_.front());
        local_.pop_front();
        return value;
    }

    // The next item, or nothing once the channel has ended.
    asio::awaitable<std::optional<T>> receive() {
        for (;;) {
            auto got = try_receive();
            if (got.ok())
                co_return std::move(got).value();
            if (got.error() == TryReceiveError::Ended)
                co_return std::nullopt;
            co_await wait_ready();
        }
    }

    // Waits until an item is queued or the channel has ended, taking nothing.
    // Safe to race against other waits (awaitable operators): losing loses no item.
    asio::awaitable<void> wait_ready() {
        // Items taken from the queue but not handed out yet are ready too.
        if (!state_ || !local_.empty())
            co_return;
        auto& s = *state_;
        co_await detail::wait_until_ready(s.mutex, s.wake, [&s] { return s.ready(); });
    }

    // Later sends fail; items already queued can still be received.
    void close() {
        if (!state_)
            return;
        std::lock_guard lock(state_->mutex);
        state_->receiver_open = false;
    }

  private:
    void drop() {
        if (!state_)
            return;
        std::deque<T> dropped;
        {
            std::lock_guard lock(state_->mutex);
            state_->receiver_open = false;
            for (auto& item : state_->items)
                dropped.push_back(std::move(item));
            state_->items.clear();
        }
        state_.reset();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
    std::deque<T> local_;  // taken from the queue, not yet received
};

template <typename T>
std::pair<ChannelSender<T>, ChannelReceiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {ChannelSender<T>(state), ChannelReceiver<T>(state)};
}

}  // namespace orilo
