#pragma once

// The phases a measured window goes through, driven by the main thread's event loop.

#include <QJsonObject>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "measures.h"

class QObject;

namespace orilo::bench {

struct Timing {
    int settle_ms = 1500;  // after the last change, before idle frames are counted
    int idle_ms = 2000;    // how long idle frames are counted
};

// Calls then once the window has swapped its first frame (at once when it has).
void after_first_frame(FrameMeter& meter, std::function<void()> then);

// Calls then with the swap time of the first frame drawn with the window's content: the main
// window loads what its sign-in layer covers after its first frame. For a window without such
// content, the first frame.
void after_content_frame(QQuickWindow& window, FrameMeter& meter,
                         std::function<void(std::int64_t)> then);

// Calls then with the swap times of the first frame that shows the main window's content through
// its sign-in layer as it fades (the store loaded, the account checked, what the layer covers
// loaded), and of the first one with the layer gone. For a window without that layer, the first
// frame twice.
void after_content_shown(QQuickWindow& window, FrameMeter& meter,
                         std::function<void(std::int64_t shown, std::int64_t whole)> then);

// Waits timing.settle_ms, counts the frames of the next timing.idle_ms and calls done with
// {"idle_frames", "idle_fps"}.
void measure_idle(FrameMeter& meter, const Timing& timing, std::function<void(QJsonObject)> done);

// {"items", "delegates"} of the window now, each key with prefix.
QJsonObject live_items_json(QQuickWindow& window, const QString& prefix);

// Copies every key of from into into.
void merge_into(QJsonObject& into, const QJsonObject& from);

// Milliseconds from nanoseconds, to 0.1 ms.
double ms(std::int64_t ns);

// p50, p95 and max of durations (in ns) as {"<name>_p50_ms", "<name>_p95_ms", "<name>_max_ms"}.
void add_spread(QJsonObject& out, const QString& name, const std::vector<std::int64_t>& ns);

}  // namespace orilo::bench

namespace orilo::bench {

// The child's figures for the parent, as one JSON object in a file.
bool write_result(const QString& path, const QJsonObject& figures);

// Writes what the window shows to a PNG (on X the server's pixels, multisampling included).
bool save_window_image(QQuickWindow& window, const QString& path);

}  // namespace orilo::bench
