#pragma once

// What the account tasks hand back.

#include "client/account_state.h"
#include "client/account_status.h"
#include "runtime/result.h"

namespace orilo::app {

// What the status command gives.
using AccountStatusResult = Result<client::AccountStatus, client::AccountError>;

using client::AccountState;

}  // namespace orilo::app
