#pragma once

#include <QtQml/qqmlregistration.h>

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

namespace orilo::ui {

// The time a frame gives to work spread over frames (`FrameBudget` in QML): while `working`,
// `frame` is told once a frame, and `may_go_on` says whether this frame's time is left. The
// time starts with the first question asked after a frame. After a frame in which the window
// drew nothing no frame waits for the work, so a handler of `frame` may ask for the longer
// time of such a frame.
class FrameBudget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE set_window NOTIFY windowChanged)
    Q_PROPERTY(bool working READ working WRITE set_working NOTIFY workingChanged)

  public:
    // A frame's time for work, and the time of a frame after one the window did not draw:
    // an input waits no longer than this.
    static constexpr int kFrameMs = 8;
    static constexpr int kStillFrameMs = 24;

    explicit FrameBudget(QObject* parent = nullptr);
    ~FrameBudget() override;

    QQuickWindow* window() const { return window_; }
    void set_window(QQuickWindow* window);
    bool working() const { return working_; }
    void set_working(bool working);

    Q_INVOKABLE bool may_go_on();
    // This frame's time is counted from now: time spent before is the caller's own.
    Q_INVOKABLE void start_now();
    // In a handler of `frame`: the window drew nothing since the last frame, so this one may
    // take the longer time.
    Q_INVOKABLE void take_still_time();
    // The work just done changes what the window shows: the frame drawing it does not count
    // as one drawn without the work.
    Q_INVOKABLE void shows_work();

  signals:
    void windowChanged();
    void workingChanged();
    void frame();

  private:
    class Ticks;
    void tick();
    void after_animating();
    void swapped();

    QPointer<QQuickWindow> window_;
    QMetaObject::Connection animating_;
    QMetaObject::Connection swapped_;
    Ticks* ticks_ = nullptr;
    QElapsedTimer clock_;
    bool working_ = false;
    bool starting_ = false;
    bool started_ = false;
    bool drawn_ = true;
    bool work_shown_ = true;
    bool in_frame_ = false;
    bool still_ = false;
    int limit_ms_ = kFrameMs;
};

}  // namespace orilo::ui
