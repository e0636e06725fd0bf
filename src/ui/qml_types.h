#pragma once

namespace orilo::ui {

// The engine property that names the MainWindow an engine's singleton is.
inline constexpr const char* attached_main_window = "orilo_main_window";

// Makes the C++ types of the screens (the QML module `Orilo.Interface`) available to every
// engine, and gives text inputs their accessible interface. Idempotent.
void register_qml_types();

}  // namespace orilo::ui
