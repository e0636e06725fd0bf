// Settings and the terminal command option.

#include "app/app.h"

namespace orilo::app {

// Completed with the settings page.
void App::set_dark(bool) {}
void App::set_reduced_motion(bool) {}
void App::set_orilo_binary(std::string_view) {}
void App::set_keep_terminal_command(bool) {}
void App::dismiss_path_hint() {}
void App::start_terminal_link() {}

}  // namespace orilo::app
