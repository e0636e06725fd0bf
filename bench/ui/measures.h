#pragma once

// What the UI benchmark measures inside a window's process: frames as they are swapped, live
// items and delegates, and the process's memory.

#include <QObject>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QQuickWindow;
class QQuickItem;

namespace orilo::bench {

// CLOCK_MONOTONIC in nanoseconds: one clock for every process of a run.
std::int64_t monotonic_ns();

// CPU time of this process so far (every thread), in nanoseconds.
std::int64_t cpu_ns();

// CPU time of the calling thread so far, in nanoseconds.
std::int64_t thread_cpu_ns();

// Nanoseconds in milliseconds.
inline double to_ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// Resident memory of this process in KiB (VmRSS).
std::int64_t rss_kib();

// The swap times of a window's frames. Swaps are reported on the render thread when there is
// one, so they are recorded under a lock and announced to the main thread by `swapped`.
class FrameMeter : public QObject {
    Q_OBJECT

  public:
    explicit FrameMeter(QQuickWindow& window);

    // Frames swapped so far, and their swap times.
    std::int64_t count() const;
    std::vector<std::int64_t> swaps() const;
    std::int64_t first_swap() const;  // 0 before the first frame

  signals:
    // Queued to the meter's thread after each swap.
    void swapped(std::int64_t at);

  private:
    void record();

    mutable std::mutex lock_;
    std::vector<std::int64_t> swaps_;
};

// Calls a function on each change of an object's property (its notify signal).
class PropertyWatch : public QObject {
    Q_OBJECT

  public:
    PropertyWatch(QObject& object, const char* property, std::function<void()> changed);

  private slots:
    void notified();

  private:
    std::function<void()> changed_;
};

struct LiveItems {
    int items = 0;      // every item in the window's tree
    int delegates = 0;  // made by the ListViews, GridViews and Repeaters in it
};
LiveItems live_items(QQuickWindow& window);

// Nearest-rank percentile (0-100) of values, in place; 0 for none.
std::int64_t percentile(std::vector<std::int64_t> values, int percent);

}  // namespace orilo::bench
