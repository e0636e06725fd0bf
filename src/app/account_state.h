#pragma once

// The account states the sign-in pages and the account menu follow.

#include "client/account_status.h"
#include "runtime/result.h"

namespace orilo::app {

// What the status command gives.
using AccountStatusResult = Result<client::AccountStatus, client::AccountError>;

enum AccountState : int {
    Checking = 0,
    SignedOut = 1,
    WaitingForBrowser = 2,
    AccountProblem = 3,
    SignedIn = 4,
};

}  // namespace orilo::app
