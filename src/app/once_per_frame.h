#pragma once

// Runs a job at most once per frame interval. A request after a quiet interval runs the job at
// once; requests within the interval are merged into one run at its end. A streaming answer
// converted and set once per frame, not once per streamed piece, keeps a flood of small
// updates from freezing the window.

#include <QTimer>
#include <chrono>
#include <functional>

namespace orilo::app {

// A frame's interval at 60 frames a second: what work spread over frames waits between parts.
inline constexpr std::chrono::milliseconds kFrameInterval{16};

class OncePerFrame {
  public:
    explicit OncePerFrame(std::function<void()> job,
                          std::chrono::milliseconds interval = kFrameInterval);
    OncePerFrame(const OncePerFrame&) = delete;
    OncePerFrame& operator=(const OncePerFrame&) = delete;

    void request();
    // Runs a waiting job now.
    void flush();
    // Drops a waiting job.
    void cancel() { waiting_ = false; }
    bool waiting() const { return waiting_; }

  private:
    void run();

    std::function<void()> job_;
    QTimer timer_;
    bool waiting_ = false;
};

}  // namespace orilo::app
