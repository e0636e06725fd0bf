#pragma once

// Short texts of the plan usage panel.

#include <cstdint>
#include <string>
#include <string_view>

namespace orilo::client {

// 999, 1.5 K, 123 K, 2.5 M; a decimal comma in Spanish.
std::string format_token_count(std::uint64_t count, std::string_view language);

struct UsagePercentText {
    std::string used;
    std::string left;
};

UsagePercentText usage_percent_text(std::uint32_t percent);

}  // namespace orilo::client
