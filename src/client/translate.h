#pragma once

// Translation in the current interface language, for this module's texts.

#include <string>
#include <string_view>
#include <vector>

namespace orilo::client {

std::string language_now();

// tr of the English text in the current language.
std::string tr_now(std::string_view english);

// trf of the translated template with the values.
std::string trf_now(std::string_view english, const std::vector<std::string>& values);

}  // namespace orilo::client
