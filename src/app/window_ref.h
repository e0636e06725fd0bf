#pragma once

// The window as a controller reaches it: only on the thread that made the controller and
// only while the window lives; any other use stops the program.

#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ui/main_window.h"

namespace orilo::app {

class WindowRef {
  public:
    explicit WindowRef(ui::MainWindow& window)
        : window_(&window), thread_(std::this_thread::get_id()) {}

    ui::MainWindow& get() const {
        if (!window_ || std::this_thread::get_id() != thread_) {
            std::fprintf(stderr, "orilo-desktop: the window lives as long as the app\n");
            std::abort();
        }
        return *window_;
    }
    // Timers may fire while the window is being taken down.
    bool alive() const { return !window_.isNull(); }

  private:
    QPointer<ui::MainWindow> window_;
    std::thread::id thread_;
};

}  // namespace orilo::app
