#pragma once

// Where the account stands, as the sign-in pages and the account menu follow it.

#include <cstdint>

namespace orilo::client {

enum class AccountState : std::uint8_t {
    Checking,
    SignedOut,
    WaitingForBrowser,
    AccountProblem,
    SignedIn,
};

}  // namespace orilo::client
