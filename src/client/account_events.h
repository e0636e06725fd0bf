#pragma once

// What the sign-in and sign-out commands report to the controller.

#include <optional>
#include <string>

#include "client/account_status.h"
#include "runtime/result.h"

namespace orilo::client {

struct SignInEvent {
    enum class Kind { AuthorizeUrl, SignedIn, Failed };
    Kind kind;
    std::string text;  // the address, the e-mail address, or a ready text
    friend bool operator==(const SignInEvent&, const SignInEvent&) = default;
};

// Success with the first "message" of the output, or the failure.
using SignOutResult = Result<std::optional<std::string>, AccountError>;

}  // namespace orilo::client
