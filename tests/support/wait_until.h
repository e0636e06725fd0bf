#pragma once

// Runs the Qt event loop until a condition holds, for tests that wait on a real window or a
// real child process.

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace orilo::testing_support {

// False when the limit passes first.
template <typename Condition>
bool wait_until(Condition condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace orilo::testing_support
