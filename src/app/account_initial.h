#pragma once

// The letter of the account button.

#include <string>
#include <string_view>

namespace orilo::app {

// The first character of the text in upper case, with full case mapping ("ß" gives "SS");
// empty for an empty text.
std::string account_initial(std::string_view text);

}  // namespace orilo::app
