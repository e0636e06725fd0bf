#pragma once

namespace orilo::ui {

// The engine property that names the MainWindow an engine's singleton is.
inline constexpr const char* attached_main_window = "orilo_main_window";

// Registers the C++ types of the screens in the QML module `Orilo`: the `MainWindow` singleton
// (the instance attached to each engine, else a bare interface of that engine's own). Idempotent.
void register_qml_types();

}  // namespace orilo::ui
