#pragma once

// The account states the sign-in pages and the account menu follow.

namespace orilo::app {

enum AccountState : int {
    Checking = 0,
    SignedOut = 1,
    WaitingForBrowser = 2,
    AccountProblem = 3,
    SignedIn = 4,
};

}  // namespace orilo::app
