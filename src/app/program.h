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
};

// Needs a QGuiApplication. The error is the description printed after "Error: ".
Status<std::string> run_program(const ProgramHooks& hooks = {});

}  // namespace orilo::app
