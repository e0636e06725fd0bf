#pragma once

// The state loaded on a thread of its own while the window is made and shows its first frame.

#include <QObject>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "store/store.h"

namespace orilo::app {

class StoreLoading {
  public:
    using Load = std::function<Store(const std::filesystem::path&)>;

    // Starts loading at once; without `load`, Store::load.
    StoreLoading(std::filesystem::path dir, Load load);
    // Waits for the thread.
    ~StoreLoading();
    StoreLoading(const StoreLoading&) = delete;
    StoreLoading& operator=(const StoreLoading&) = delete;

    // Blocks until the store is loaded; it stays here for when_loaded.
    const Store& wait();
    // Hands the store over on the main thread, through the event loop, once loaded. Once.
    void when_loaded(std::function<void(Store)> arrived);
    // Waits for the thread; a store not handed over yet is dropped, and so is the handing over.
    void stop();

  private:
    void hand_over();

    std::mutex mutex_;
    std::condition_variable loaded_;
    std::optional<Store> store_;
    std::function<void(Store)> arrived_;
    // Receives the handing over; its posts go with it.
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
    std::thread thread_;
};

}  // namespace orilo::app
