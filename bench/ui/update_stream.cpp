/*
 * Drives one benchmark case through a fixed number of updates and times each from the change to
 * the frame swap that follows. run() takes the starting clocks and calls next(), which makes one
 * change and requests a frame. swapped() then records the latency and schedules next() again,
 * until finish() hands the JSON result to the callback. Since waiting_ and changed_at_ describe a
 * single change, one update is in flight at a time. The counter and vectors are not reset, so an
 * object serves one run.
 */
#include "update_stream.h"

#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "phases.h"

namespace orilo::bench {

// The meter becomes the QObject parent and deletes this object with itself; the case and the
// window must outlive the run.
UpdateStream::UpdateStream(QObject& bench_case, QQuickWindow& window, FrameMeter& meter, int count,
                           int interval_ms)
    : QObject(&meter),
      case_(bench_case),
      window_(window),
      meter_(meter),
      count_(count),
      interval_ms_(interval_ms) {
    connect(&meter_, &FrameMeter::swapped, this, &UpdateStream::swapped);
}

void UpdateStream::run(std::function<void(QJsonObject)> done) {
    done_ = std::move(done);
    started_ = monotonic_ns();
    cpu_started_ = thread_cpu_ns();
    process_cpu_started_ = cpu_ns();
    next();
}

void UpdateStream::next() {
    if (done_updates_ == count_) {
        finish();
        return;
    }
    changed_at_ = monotonic_ns();
    if (!QMetaObject::invokeMethod(&case_, "update", Q_ARG(QVariant, QVariant(done_updates_)))) {
        finish(QStringLiteral("the case has no function update(i)"));
        return;
    }
    // What the change itself costs (bindings and handlers it sets off), before any frame.
    calls_.push_back(monotonic_ns() - changed_at_);
    ++done_updates_;
    waiting_ = true;
    window_.update();
}

void UpdateStream::swapped(std::int64_t at) {
    // A swap stamped before the change cannot show it, so it must not count as its latency.
    if (!waiting_ || at < changed_at_)
        return;
    waiting_ = false;
    latencies_.push_back(at - changed_at_);
    if (interval_ms_ <= 0) {
        // Queued, so the next change starts from the event loop and not inside the meter's signal.
        QMetaObject::invokeMethod(this, &UpdateStream::next, Qt::QueuedConnection);
        return;
    }
    // The interval counts from change to change: with 16 ms and a swap handled after 5 ms the wait
    // is 11 ms, and after 20 ms it is 0.
    const std::int64_t due = changed_at_ + std::int64_t(interval_ms_) * 1'000'000;
    const int wait_ms = int(std::max<std::int64_t>(0, (due - monotonic_ns()) / 1'000'000));
    QTimer::singleShot(wait_ms, this, &UpdateStream::next);
}

void UpdateStream::finish(const QString& error) {
    QJsonObject out;
    if (!error.isEmpty()) {
        out["error"] = error;
        done_(out);
        return;
    }
    const std::int64_t ended = monotonic_ns();
    const std::int64_t cpu = thread_cpu_ns() - cpu_started_;
    const std::int64_t process_cpu = cpu_ns() - process_cpu_started_;
    std::vector<std::int64_t> intervals;
    std::int64_t previous = 0;
    std::int64_t frames = 0;
    for (std::int64_t at : meter_.swaps()) {
        if (at < started_)
            continue;
        ++frames;
        // Zero means no frame yet, so n frames give n - 1 intervals.
        if (previous)
            intervals.push_back(at - previous);
        previous = at;
    }
    out["updates"] = count_;
    add_spread(out, "update_call", calls_);
    add_spread(out, "change_to_frame", latencies_);
    add_spread(out, "frame_interval", intervals);
    out["stream_frames"] = double(frames);
    const double seconds = double(ended - started_) / 1e9;
    out["stream_fps"] = seconds > 0 ? std::round(double(frames) / seconds * 10) / 10 : 0.0;
    out["cpu_share"] = ended > started_ ? double(cpu) / double(ended - started_) : 0.0;
    out["process_share"] = ended > started_ ? double(process_cpu) / double(ended - started_) : 0.0;
    done_(out);
}

}  // namespace orilo::bench
