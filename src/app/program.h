#pragma once

// The program from start-up to shutdown.

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/result.h"
#include "store/store.h"
#include "ui/main_window.h"

namespace orilo::app {

struct ProgramHooks {
    // Called with the window made and placed, just before it is shown; the store may still be
    // loading.
    std::function<void(ui::MainWindow&)> before_show;
    // Called once the store has loaded and the controller is made, the event loop running.
    std::function<void(ui::MainWindow&)> before_run;
    // In place of Store::load, on a thread of its own.
    std::function<Store(const std::filesystem::path&)> load_store;
    // Called after the window was raised for a second start on the same data folder.
    std::function<void()> raised;
};

// Needs a QGuiApplication. The error is the description printed after "Error: ". A start on a
// data folder that a running program holds raises that program's window and succeeds.
Status<std::string> run_program(const ProgramHooks& hooks = {});

}  // namespace orilo::app
