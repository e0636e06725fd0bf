/*
 * Reads the process's clocks and memory, walks a window's item tree, and records when frames are
 * swapped. A FrameMeter stamps each swap on the thread that reports it, stores the time under a
 * lock and then queues a signal to its own thread; readers take the same lock and get copies.
 */
#include "measures.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>

namespace orilo::bench {

std::int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t cpu_ns() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::int64_t(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

std::int64_t thread_cpu_ns() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::int64_t(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

std::int64_t rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The text after the label is padding, a number and a unit; stoll skips the padding and
        // stops at the unit. Without such a line the result is 0.
        if (line.starts_with("VmRSS:"))
            return std::stoll(line.substr(6));
    }
    return 0;
}

// The window is the parent and deletes the meter. The direct connection makes record() run at the
// swap itself, not when the main loop gets round to it.
FrameMeter::FrameMeter(QQuickWindow& window) : QObject(&window) {
    connect(&window, &QQuickWindow::frameSwapped, this, &FrameMeter::record, Qt::DirectConnection);
}

void FrameMeter::record() {
    // Read before taking the lock, so that waiting for a reader doesn't shift the time.
    const std::int64_t at = monotonic_ns();
    {
        std::lock_guard guard(lock_);
        swaps_.push_back(at);
    }
    // The time is stored before the signal is queued, so a receiver finds its swap in swaps(),
    // perhaps with later ones already behind it.
    QMetaObject::invokeMethod(
        this, [this, at] { emit swapped(at); }, Qt::QueuedConnection);
}

PropertyWatch::PropertyWatch(QObject& object, const char* property, std::function<void()> changed)
    : QObject(&object), changed_(std::move(changed)) {
    const QMetaObject* meta = object.metaObject();
    // The signal is known only at run time, so both ends are connected as meta-methods and the
    // slot is found by its exact signature. An unknown property, or one without a notify signal,
    // connects nothing.
    const int index = meta->indexOfProperty(property);
    if (index >= 0 && meta->property(index).hasNotifySignal())
        connect(&object, meta->property(index).notifySignal(), this,
                metaObject()->method(metaObject()->indexOfSlot("notified()")));
}

void PropertyWatch::notified() {
    changed_();
}

std::int64_t FrameMeter::count() const {
    std::lock_guard guard(lock_);
    return static_cast<std::int64_t>(swaps_.size());
}

std::vector<std::int64_t> FrameMeter::swaps() const {
    std::lock_guard guard(lock_);
    return swaps_;
}

std::int64_t FrameMeter::first_swap() const {
    std::lock_guard guard(lock_);
    return swaps_.empty() ? 0 : swaps_.front();
}

namespace {

void count_items(QQuickItem* item, LiveItems& live) {
    ++live.items;
    if (item->inherits("QQuickRepeater")) {
        // A Repeater's delegates are children of its parent item, not of the Repeater, so its
        // count property is read instead.
        live.delegates += item->property("count").toInt();
    } else if (item->inherits("QQuickItemView")) {
        // A view's delegates are the children of its content item (header, footer and
        // highlight, when a view has them, count too).
        if (auto* content = item->property("contentItem").value<QQuickItem*>())
            live.delegates += static_cast<int>(content->childItems().size());
    }
    for (QQuickItem* child : item->childItems())
        count_items(child, live);
}

}  // namespace

LiveItems live_items(QQuickWindow& window) {
    LiveItems live;
    count_items(window.contentItem(), live);
    return live;
}

std::int64_t percentile(std::vector<std::int64_t> values, int percent) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Rounds the rank up: for 10 values, 50 percent gives (500 + 99) / 100 = 5 and 95 percent
    // gives 10. The clamp lifts the rank 0 of 0 percent to the first value.
    std::size_t rank = (values.size() * static_cast<std::size_t>(percent) + 99) / 100;
    rank = std::clamp<std::size_t>(rank, 1, values.size());
    return values[rank - 1];
}

}  // namespace orilo::bench
