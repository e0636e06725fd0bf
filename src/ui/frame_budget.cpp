#include "ui/frame_budget.h"

namespace orilo::ui {

// An animation without an end: its time is set once each frame the toolkit animates.
class FrameBudget::Ticks : public QAbstractAnimation {
  public:
    explicit Ticks(FrameBudget* budget) : QAbstractAnimation(budget), budget_(budget) {}
    int duration() const override { return -1; }

  protected:
    void updateCurrentTime(int) override { budget_->tick(); }

  private:
    FrameBudget* budget_;
};

FrameBudget::FrameBudget(QObject* parent) : QObject(parent), ticks_(new Ticks(this)) {}

FrameBudget::~FrameBudget() {
    ticks_->stop();
}

void FrameBudget::set_window(QQuickWindow* window) {
    if (window == window_)
        return;
    disconnect(animating_);
    disconnect(swapped_);
    window_ = window;
    if (window) {
        animating_ =
            connect(window, &QQuickWindow::afterAnimating, this, &FrameBudget::after_animating);
        swapped_ = connect(window, &QQuickWindow::frameSwapped, this, &FrameBudget::swapped);
    }
    emit windowChanged();
}

void FrameBudget::set_working(bool working) {
    if (working == working_)
        return;
    working_ = working;
    if (working) {
        drawn_ = true;
        // Starting sets the time at once: that is no frame yet.
        starting_ = true;
        ticks_->start();
        starting_ = false;
    } else {
        ticks_->stop();
    }
    emit workingChanged();
}

bool FrameBudget::may_go_on() {
    if (!started_) {
        started_ = true;
        clock_.start();
    }
    return clock_.elapsed() < limit_ms_;
}

void FrameBudget::start_now() {
    started_ = true;
    clock_.start();
}

void FrameBudget::take_still_time() {
    if (in_frame_ && still_)
        limit_ms_ = kStillFrameMs;
}

void FrameBudget::shows_work() {
    work_shown_ = false;
}

void FrameBudget::tick() {
    if (starting_)
        return;
    // A frame, though the window may draw none: a frame that changes nothing draws nothing.
    started_ = false;
    still_ = !drawn_;
    drawn_ = false;
    in_frame_ = true;
    emit frame();
    in_frame_ = false;
    limit_ms_ = kFrameMs;
}

void FrameBudget::after_animating() {
    started_ = false;
}

void FrameBudget::swapped() {
    if (work_shown_)
        drawn_ = true;
    work_shown_ = true;
}

}  // namespace orilo::ui
