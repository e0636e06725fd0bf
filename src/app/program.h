#pragma once

// The program from start-up to shutdown.

#include <functional>
#include <string>

#include "runtime/result.h"
#include "ui/main_window.h"

namespace orilo::app {

struct ProgramHooks {
    // Called with the window set up, just before the event loop runs.
    std::function<void(ui::MainWindow&)> before_run;
    // Called after the window was raised for a second start on the same data folder.
    std::function<void()> raised;
};

// Needs a QGuiApplication. The error is the description printed after "Error: ". A start on a
// data folder that a running program holds raises that program's window and succeeds.
Status<std::string> run_program(const ProgramHooks& hooks = {});

}  // namespace orilo::app
