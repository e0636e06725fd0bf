#pragma once

// The account states the sign-in pages and the account menu follow.

#include "client/account_status.h"
#include "runtime/result.h"
#include "ui/screen_enums.h"

namespace orilo::app {

// What the status command gives.
using AccountStatusResult = Result<client::AccountStatus, client::AccountError>;

// The values of MainWindow.account_state.
enum AccountState : int {
    Checking = ui::AccountState::Checking,
    SignedOut = ui::AccountState::SignedOut,
    WaitingForBrowser = ui::AccountState::WaitingForBrowser,
    AccountProblem = ui::AccountState::AccountProblem,
    SignedIn = ui::AccountState::SignedIn,
};

}  // namespace orilo::app
