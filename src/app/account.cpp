// Account, sign-in and plan usage.

#include "app/app.h"

namespace orilo::app {

void App::set_account_state(int state) {
    account_state_ = state;
    window().write_account_state(state);
}

// Completed with the account commands.
void App::run_checks() {}
void App::sign_in() {}
void App::sign_out() {}
void App::usage_opened() {}
void App::refresh_usage() {}
void App::update_usage_age() {}

}  // namespace orilo::app
