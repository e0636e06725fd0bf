/*
 * Loads the store on a worker thread and passes it to a callback through the event loop. Whichever
 * comes second, the store or the callback, triggers hand_over(); both are set under mutex_, so
 * neither order is missed. wait() belongs before the hand-over, which empties store_.
 */
#include "app/store_loading.h"

#include <utility>

namespace orilo::app {

StoreLoading::StoreLoading(std::filesystem::path dir, Load load) {
    if (!load)
        load = [](const std::filesystem::path& d) { return Store::load(d); };
    thread_ = std::thread([this, dir = std::move(dir), load = std::move(load)] {
        Store store = load(dir);
        std::lock_guard lock(mutex_);
        store_.emplace(std::move(store));
        loaded_.notify_all();
        if (arrived_)
            hand_over();
    });
}

StoreLoading::~StoreLoading() {
    stop();
}

const Store& StoreLoading::wait() {
    std::unique_lock lock(mutex_);
    loaded_.wait(lock, [this] { return store_.has_value(); });
    return *store_;
}

void StoreLoading::when_loaded(std::function<void(Store)> arrived) {
    std::lock_guard lock(mutex_);
    arrived_ = std::move(arrived);
    if (store_)
        hand_over();
}

// Callers hold mutex_; the queued function runs later and takes the lock itself.
void StoreLoading::hand_over() {
    QMetaObject::invokeMethod(
        receiver_.get(),
        [this] {
            std::function<void(Store)> arrived;
            std::optional<Store> store;
            {
                std::lock_guard lock(mutex_);
                arrived = std::exchange(arrived_, {});
                store = std::exchange(store_, std::nullopt);
            }
            // Runs after the lock is released, so the callback may use this object again.
            if (arrived && store)
                arrived(std::move(*store));
        },
        Qt::QueuedConnection);
}

void StoreLoading::stop() {
    // Joining comes first, so the thread cannot post to a receiver already deleted.
    if (thread_.joinable())
        thread_.join();
    // Deleting the receiver drops what was posted to it.
    receiver_.reset();
    std::lock_guard lock(mutex_);
    arrived_ = {};
}

}  // namespace orilo::app
