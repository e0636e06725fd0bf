/*
 * Exercises the channel and the one-shot slot between plain threads and coroutines. Threads send
 * while run_sync drives a receiving coroutine on a WorkerRuntime and hands back its result. A
 * channel ends once the last copy of its sender is gone and the queue is drained, so a test that
 * receives until the end must first reset its own sender. Waiting and taking are separate steps:
 * wait_ready only reports, and try_receive takes an item or tells why there is none.
 */
#include "runtime/channel.h"

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <thread>
#include <vector>

#include "runtime/oneshot.h"
#include "support/run_sync.h"

namespace orilo {
namespace {

using namespace std::chrono_literals;
using testing::run_sync;

TEST(Channel, KeepsEachSendersOrderAndEndsWhenAllSendersAreGone) {
    WorkerRuntime runtime;
    auto [tx, rx] = make_channel<int>();
    constexpr int kPerSender = 2000;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        // Each thread holds its own copy of the sender, which goes away with the thread.
        producers.emplace_back([p, sender = tx] {
            for (int i = 0; i < kPerSender; ++i)
                EXPECT_TRUE(sender.send(p * kPerSender + i));
        });
    }
    // Without this the test's own sender would keep the channel open and the loop below would wait
    // forever after the last item.
    tx.reset();
    // The receiver is passed as a parameter because parameters are moved into the coroutine frame;
    // a capture would stay in the lambda object and depend on its lifetime.
    auto received =
        run_sync(runtime, [](ChannelReceiver<int> r) -> asio::awaitable<std::vector<int>> {
            std::vector<int> got;
            for (;;) {
                auto v = co_await r.receive();
                if (!v)
                    break;
                got.push_back(*v);
            }
            co_return got;
        }(std::move(rx)));
    for (auto& t : producers)
        t.join();

    ASSERT_EQ(received.size(), 3u * kPerSender);
    int last[3] = {-1, -1, -1};
    for (int v : received) {
        // Values are p * 2000 + i, so the division gives back the sender: 4001 is item 1 of sender
        // 2. Senders may interleave; only the order within each is checked.
        const int p = v / kPerSender;
        EXPECT_LT(last[p], v);
        last[p] = v;
    }
}

TEST(Channel, TryReceiveTellsEmptyFromEnded) {
    auto [tx, rx] = make_channel<int>();
    EXPECT_EQ(rx.try_receive().error(), TryReceiveError::Empty);
    tx.send(7);
    tx.reset();
    // The item sent before the last sender went must still arrive; Ended comes only after it.
    EXPECT_EQ(rx.try_receive().value(), 7);
    EXPECT_EQ(rx.try_receive().error(), TryReceiveError::Ended);
}

TEST(Channel, WaitReadySeesItemsAlreadyTakenFromTheQueue) {
    // try_receive takes the whole queue at once; what it has not handed out
    // yet is ready.
    WorkerRuntime runtime;
    auto [tx, rx] = make_channel<int>();
    tx.send(1);
    tx.send(2);
    ASSERT_EQ(rx.try_receive().value(), 1);
    auto woken = run_sync(runtime, [&]() -> asio::awaitable<std::size_t> {
        using namespace asio::experimental::awaitable_operators;
        // Bounds the wait: if wait_ready overlooked the item, the timer would win with index 1
        // instead of the test hanging.
        asio::steady_timer bound(co_await asio::this_coro::executor, 10s);
        auto which = co_await (rx.wait_ready() || bound.async_wait(asio::use_awaitable));
        co_return which.index();
    }());
    EXPECT_EQ(woken, 0u);
    EXPECT_EQ(rx.try_receive().value(), 2);
}

TEST(Channel, SendsFailOnceTheReceiverIsClosedOrGone) {
    auto [tx, rx] = make_channel<int>();
    ASSERT_TRUE(tx.send(1));
    rx.close();
    EXPECT_FALSE(tx.send(2));
    EXPECT_TRUE(tx.is_closed());
    EXPECT_EQ(rx.try_receive().value(), 1);  // queued before the close

    // Destroying the receiver must stop the sender just as close does.
    auto [tx2, rx2] = make_channel<int>();
    { auto gone = std::move(rx2); }
    EXPECT_FALSE(tx2.send(1));
}

TEST(Channel, RacingWaitsWithOperatorsLosesNoItem) {
    using namespace asio::experimental::awaitable_operators;
    WorkerRuntime runtime;
    auto [atx, arx] = make_channel<int>();
    auto [btx, brx] = make_channel<int>();
    constexpr int kEach = 3000;
    std::thread a([s = atx] {
        for (int i = 0; i < kEach; ++i)
            s.send(i);
    });
    std::thread b([s = btx] {
        for (int i = 0; i < kEach; ++i)
            s.send(i);
    });
    atx.reset();
    btx.reset();
    auto counts = run_sync(runtime, [&]() -> asio::awaitable<std::pair<int, int>> {
        int na = 0, nb = 0;
        bool a_open = true, b_open = true;
        while (a_open || b_open) {
            // The operator cancels the wait that loses. As wait_ready takes nothing, no item can
            // vanish with it.
            if (a_open && b_open)
                co_await (arx.wait_ready() || brx.wait_ready());
            else if (a_open)
                co_await arx.wait_ready();
            else
                co_await brx.wait_ready();
            // Both queues are drained whichever wait won. Empty leaves a_open set and returns to
            // waiting; Ended clears it, so this side is no longer waited on.
            for (auto r = arx.try_receive(); a_open; r = arx.try_receive()) {
                if (r.ok())
                    ++na;
                else {
                    a_open = r.error() != TryReceiveError::Ended;
                    break;
                }
            }
            for (auto r = brx.try_receive(); b_open; r = brx.try_receive()) {
                if (r.ok())
                    ++nb;
                else {
                    b_open = r.error() != TryReceiveError::Ended;
                    break;
                }
            }
        }
        co_return std::pair{na, nb};
    }());
    a.join();
    b.join();
    EXPECT_EQ(counts.first, kEach);
    EXPECT_EQ(counts.second, kEach);
}

TEST(OneShot, DeliversTheValueOrClosedWhenTheSenderIsDropped) {
    WorkerRuntime runtime;
    auto [tx, rx] = make_oneshot<std::string>();
    std::thread sender([s = std::move(tx)]() mutable {
        // The pause makes it likely that receive is already suspended when the value comes.
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(s.send("answer"));
    });
    auto got = run_sync(runtime, rx.receive());
    sender.join();
    EXPECT_EQ(got, "answer");

    auto [tx2, rx2] = make_oneshot<std::string>();
    // Nothing is sent: the sender is destroyed with the thread's closure, and that must wake the
    // receiver with nullopt.
    std::thread dropper([s = std::move(tx2)]() mutable { std::this_thread::sleep_for(20ms); });
    EXPECT_EQ(run_sync(runtime, rx2.receive()), std::nullopt);
    dropper.join();
    EXPECT_EQ(rx2.try_receive().error(), OneShotError::Closed);
}

TEST(OneShot, WaitUntilGivesUpAtTheDeadlineAndLeavesTheSlotUsable) {
    WorkerRuntime runtime;
    auto [tx, rx] = make_oneshot<int>();
    // Running out of time must neither close the slot nor use it up: it still reads Empty, and the
    // 5 sent afterwards arrives.
    EXPECT_FALSE(run_sync(runtime, rx.wait_ready_until(std::chrono::steady_clock::now() + 30ms)));
    EXPECT_EQ(rx.try_receive().error(), OneShotError::Empty);
    tx.send(5);
    EXPECT_TRUE(run_sync(runtime, rx.wait_ready_until(std::chrono::steady_clock::now() + 10s)));
    EXPECT_EQ(rx.try_receive().value(), 5);
}

TEST(OneShot, SendingToAGoneReceiverFails) {
    auto [tx, rx] = make_oneshot<int>();
    EXPECT_FALSE(tx.receiver_gone());
    { auto gone = std::move(rx); }
    EXPECT_TRUE(tx.receiver_gone());
    EXPECT_FALSE(tx.send(1));
}

}  // namespace
}  // namespace orilo
