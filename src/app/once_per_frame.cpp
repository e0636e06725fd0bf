#include "app/once_per_frame.h"

namespace orilo::app {

OncePerFrame::OncePerFrame(std::function<void()> job, std::chrono::milliseconds interval)
    : job_(std::move(job)) {
    timer_.setSingleShot(true);
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (waiting_)
            run();
    });
}

void OncePerFrame::request() {
    if (timer_.isActive()) {
        waiting_ = true;
        return;
    }
    run();
}

void OncePerFrame::flush() {
    if (waiting_)
        run();
}

// The interval starts again with each run, so runs are at least one interval apart.
void OncePerFrame::run() {
    waiting_ = false;
    timer_.start();
    job_();
}

}  // namespace orilo::app
