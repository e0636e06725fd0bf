#pragma once

// A case's scripted updates: update(i) for i = 0 .. count-1, each followed by a frame request,
// one after the frame that showed the previous one, or one every interval.

#include <QJsonObject>
#include <QObject>
#include <cstdint>
#include <functional>
#include <vector>

#include "measures.h"

namespace orilo::bench {

class UpdateStream : public QObject {
    Q_OBJECT

  public:
    // bench_case has a function update(i). interval_ms 0: the next update right after the
    // frame that showed the last one.
    UpdateStream(QObject& bench_case, QQuickWindow& window, FrameMeter& meter, int count,
                 int interval_ms);

    // Runs the updates, then calls done with {"updates", "update_call_*" (the time inside
    // update(i)), "change_to_frame_*", "frame_interval_*", "stream_frames", "stream_fps"}, or with
    // {"error"} when update cannot be called. Also "cpu_share": the main thread's CPU time over
    // the time the updates took, drawing included (the software scene graph draws on it), and
    // "process_share", the same for every thread of the process.
    void run(std::function<void(QJsonObject)> done);

  private:
    void next();
    void swapped(std::int64_t at);
    void finish(const QString& error = {});

    QObject& case_;
    QQuickWindow& window_;
    FrameMeter& meter_;
    int count_;
    int interval_ms_;
    int done_updates_ = 0;
    bool waiting_ = false;
    std::int64_t started_ = 0;
    std::int64_t cpu_started_ = 0;
    std::int64_t process_cpu_started_ = 0;
    std::int64_t changed_at_ = 0;
    std::vector<std::int64_t> calls_;
    std::vector<std::int64_t> latencies_;
    std::function<void(QJsonObject)> done_;
};

}  // namespace orilo::bench
