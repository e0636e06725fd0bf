#pragma once

#include <string>
#include <string_view>

namespace orilo::markdown {

// linkify into out; false (and out left empty) when nothing was linked, so callers can keep
// using the original text.
bool linkify_into(std::string_view text, std::string& out);

}  // namespace orilo::markdown
