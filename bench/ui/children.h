#pragma once

// The measured processes. Each runs one window, writes its figures to a result file as JSON
// and returns the exit status. Times are CLOCK_MONOTONIC nanoseconds, so the parent can set
// them against the moment it started the process.

#include <QObject>
#include <QString>

#include "phases.h"

class QQuickItem;
class QQuickWindow;

namespace orilo::bench {

struct ChildOptions {
    QString result;       // the file for the figures
    QString scene_graph;  // bare window: "auto" (as the program), "software", "gl", "gl-msaa"
    QString case_file;    // case: the case's QML file
    QString shot;         // when set, a PNG of the window once idle
    Timing timing;
};

// A bare Qt Quick window on the program's stack: the QML engine and one empty Window.
int run_bare_window(int argc, char** argv, const ChildOptions& options);

// The program itself, as main() runs it (data folder, HOME and PATH from the environment).
int run_whole_program(int argc, char** argv, const ChildOptions& options);

// What a case reaches as `bench_input`: input events sent to the window as a user's would be.
class BenchInput : public QObject {
    Q_OBJECT

  public:
    // One step of a mouse wheel over the item's middle (120 a notch, up when positive).
    Q_INVOKABLE void wheel(QQuickItem* item, int angle_delta);
    // A key pressed and released in the measured window (modifiers: Qt.ShiftModifier...).
    Q_INVOKABLE void key(int key, int modifiers = 0);
    // The measured window's item with this objectName, or null: what a case of the whole
    // window reaches of it.
    Q_INVOKABLE QQuickItem* item(const QString& name) const;

    void set_window(QQuickWindow* window) { window_ = window; }

  private:
    QQuickWindow* window_ = nullptr;
};

// One case: a scene or the main window over fixture models, and its scripted updates.
int run_case(int argc, char** argv, const ChildOptions& options);

}  // namespace orilo::bench
