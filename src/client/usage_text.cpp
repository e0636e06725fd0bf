/*
 * Scales token counts to K or M with one decimal at most, and turns a percentage into a matching
 * pair of used and left texts in the current interface language.
 */
#include "client/usage_text.h"

#include <algorithm>
#include <charconv>

#include "i18n/tr.h"

namespace orilo::client {

std::string format_token_count(std::uint64_t count, std::string_view language) {
    if (count < 1000)
        return std::to_string(count);
    bool millions = count >= 1'000'000;
    double value = static_cast<double>(count) / (millions ? 1'000'000.0 : 1000.0);
    // Rounds the exact binary value, ties to even, whatever the C locale says.
    char digits[64];
    // One decimal below 100, none from there on: 1500 gives "1.5", 123456 gives "123".
    auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                             value < 100 ? 1 : 0)
                   .ptr;
    std::string text(digits, end);
    // 2000 is formatted as "2.0" and shown as "2 K". The test looks for a point, so it must come
    // before the Spanish comma.
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    if (language == "es")
        std::replace(text.begin(), text.end(), '.', ',');
    return text + (millions ? " M" : " K");
}

UsagePercentText usage_percent_text(std::uint32_t percent) {
    // Capped first because the subtraction below is unsigned: 130 gives 100 and 0 instead of
    // wrapping.
    auto used = std::min<std::uint32_t>(percent, 100);
    auto language = i18n::current_language();
    return {i18n::trf(i18n::tr(language, "{} % used"), used),
            i18n::trf(i18n::tr(language, "{} % left"), 100 - used)};
}

}  // namespace orilo::client
