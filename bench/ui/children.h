#pragma once

// The measured processes. Each runs one window, writes its figures to a result file as JSON
// and returns the exit status. Times are CLOCK_MONOTONIC nanoseconds, so the parent can set
// them against the moment it started the process.

#include <QString>

#include "phases.h"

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

// One case: a scene or the main window over fixture models, and its scripted updates.
int run_case(int argc, char** argv, const ChildOptions& options);

}  // namespace orilo::bench
