/*
 * Strings measuring steps together as callbacks on frame swaps, property changes and timers, so
 * the event loop keeps running between them. Two helpers, one waiting for the first frame and one
 * for a frame after a condition holds, carry the waits for content; the idle count runs on timers.
 * The remaining functions turn figures into JSON and write them, or an image, to a file. Callbacks
 * hold the window and meter by reference, so both must outlive the waits.
 */
#include "phases.h"

#include <QQuickWindow>
#include <QTimer>
#include <cmath>
#include <memory>

namespace orilo::bench {

void after_first_frame(FrameMeter& meter, std::function<void()> then) {
    if (meter.count() > 0) {
        then();
        return;
    }
    // The lambda needs the handle that connect() returns only after the lambda is made, so both
    // share it through a pointer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&meter, &FrameMeter::swapped, &meter,
                                   [connection, then = std::move(then)](std::int64_t) {
                                       // Disconnecting first keeps this to a single call, even if
                                       // then() lets further frames through.
                                       QObject::disconnect(*connection);
                                       then();
                                   });
}

namespace {

// Calls then with the swap of the first frame synchronised once ready() holds; ready is asked
// again whenever `object` notifies `property`.
void after_frame_when(QObject& object, const char* property, FrameMeter& meter,
                      std::function<bool()> ready, std::function<void(std::int64_t)> then) {
    // check is copied into the watch, so the flag is shared to make all copies stop after the
    // first success.
    auto waiting = std::make_shared<bool>(true);
    auto check = [&meter, waiting, ready = std::move(ready), then = std::move(then)] {
        if (!*waiting || !ready())
            return;
        *waiting = false;
        // Also the index of the next swap to be recorded: with 7 swaps so far, the wait is for
        // swaps[7]. Signals still queued for earlier swaps find only 7 entries and are passed
        // over. Reading by index gives the right frame even when several more were recorded before
        // the signal arrived.
        const std::int64_t counted = meter.count();
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&meter, &FrameMeter::swapped, &meter,
                                       [&meter, counted, connection, then](std::int64_t) {
                                           const std::vector<std::int64_t> swaps = meter.swaps();
                                           if (std::int64_t(swaps.size()) <= counted)
                                               return;
                                           QObject::disconnect(*connection);
                                           then(swaps[std::size_t(counted)]);
                                       });
    };
    // The watch covers later changes; the direct call covers a condition that holds already and
    // might not notify again.
    new PropertyWatch(object, property, check);
    check();
}

}  // namespace

void after_content_frame(QQuickWindow& window, FrameMeter& meter,
                         std::function<void(std::int64_t)> then) {
    const QVariant ready = window.property("content_ready");
    // An invalid value means the window has no such property, so there is nothing to wait for
    // beyond the first frame.
    if (!ready.isValid() || ready.toBool()) {
        after_first_frame(meter, [&meter, then = std::move(then)] { then(meter.first_swap()); });
        return;
    }
    // A frame synchronised after the content became ready shows it.
    after_frame_when(
        window, "content_ready", meter,
        [&window] { return window.property("content_ready").toBool(); }, std::move(then));
}

void after_content_shown(QQuickWindow& window, FrameMeter& meter,
                         std::function<void(std::int64_t, std::int64_t)> then) {
    QObject* layer = window.findChild<QObject*>("sign_in_layer");
    if (!layer) {
        after_first_frame(meter, [&meter, then = std::move(then)] {
            then(meter.first_swap(), meter.first_swap());
        });
        return;
    }
    const auto opacity = [layer] { return layer->property("opacity").toDouble(); };
    // -1 marks a time not yet known. The two waits may finish in either order; whichever comes
    // second finds both times set and makes the one call to then.
    auto shown = std::make_shared<std::int64_t>(-1);
    auto whole = std::make_shared<std::int64_t>(-1);
    auto both = [shown, whole, then = std::move(then)] {
        if (*shown >= 0 && *whole >= 0)
            then(*shown, *whole);
    };
    // The condition is asked when the layer's opacity changes, not when content_ready does, so
    // content that becomes ready is noticed at the next step of the fade.
    after_frame_when(
        *layer, "opacity", meter,
        [&window, opacity] { return window.property("content_ready").toBool() && opacity() < 1; },
        [shown, both](std::int64_t at) {
            *shown = at;
            both();
        });
    after_frame_when(
        *layer, "opacity", meter, [opacity] { return opacity() <= 0; },
        [whole, both](std::int64_t at) {
            *whole = at;
            both();
        });
}

void measure_idle(FrameMeter& meter, const Timing& timing, std::function<void(QJsonObject)> done) {
    // With the meter as context, the timers' callbacks are dropped if the meter is destroyed
    // first.
    QTimer::singleShot(timing.settle_ms, &meter, [&meter, timing, done = std::move(done)] {
        const std::int64_t frames_before = meter.count();
        const std::int64_t start = monotonic_ns();
        QTimer::singleShot(timing.idle_ms, &meter, [&meter, frames_before, start, done] {
            const std::int64_t frames = meter.count() - frames_before;
            // Divides by the time that really passed, since a timer can fire late. For example, 5
            // frames in 2.004 s give 2.495, stored as 2.5.
            const double seconds = double(monotonic_ns() - start) / 1e9;
            QJsonObject out;
            out["idle_frames"] = double(frames);
            out["idle_fps"] = std::round(double(frames) / seconds * 10) / 10;
            done(out);
        });
    });
}

QJsonObject live_items_json(QQuickWindow& window, const QString& prefix) {
    const LiveItems live = live_items(window);
    QJsonObject out;
    out[prefix + "items"] = live.items;
    out[prefix + "delegates"] = live.delegates;
    return out;
}

void merge_into(QJsonObject& into, const QJsonObject& from) {
    // A key present in both takes the value of from.
    for (auto it = from.begin(); it != from.end(); ++it)
        into[it.key()] = it.value();
}

double ms(std::int64_t ns) {
    // Dividing by 1e5 gives tenths of a millisecond to round: 1234567 ns is 12.3 tenths, so 1.2
    // ms.
    return std::round(double(ns) / 1e5) / 10;
}

void add_spread(QJsonObject& out, const QString& name, const std::vector<std::int64_t>& ns) {
    out[name + "_p50_ms"] = ms(percentile(ns, 50));
    out[name + "_p95_ms"] = ms(percentile(ns, 95));
    // At 100 percent the nearest rank is the last sorted value, the maximum. An empty list gives 0
    // for all three.
    out[name + "_max_ms"] = ms(percentile(ns, 100));
}

}  // namespace orilo::bench

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>

namespace orilo::bench {

// False when the file can't be opened or the write reports an error; an earlier result at the path
// is replaced.
bool write_result(const QString& path, const QJsonObject& figures) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(figures).toJson(QJsonDocument::Compact)) >= 0;
}

}  // namespace orilo::bench

namespace orilo::bench {

bool save_window_image(QQuickWindow& window, const QString& path) {
    // Reading the screen needs the window still showing, so callers take the image before closing
    // it. On other platforms Qt Quick supplies the image of the scene itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && window.screen())
        return window.screen()->grabWindow(window.winId()).save(path);
    return window.grabWindow().save(path);
}

}  // namespace orilo::bench
