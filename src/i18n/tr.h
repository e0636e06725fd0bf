#pragma once

// Translation of the program's English texts into the current language.
//
//   tr(current_language(), "Settings")
//   trf(tr(current_language(), "Could not stop {}: {}"), label, reason)
//
// A text kept in a table and translated later is marked where it is written with
// tr_noop("Jan"), so the check that every text has a catalogue entry finds it.

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "i18n/embedded.h"
#include "i18n/languages.h"

namespace orilo::i18n {

// The translation of the English text into the language, or the English text itself.
// Callers pass current_language() read just before.
std::string tr(std::string_view language, std::string_view english);

// Marks a text for translation where it is stored; it is translated later with tr.
constexpr std::string_view tr_noop(std::string_view english) {
    return english;
}

// The template with each "{}" replaced by the next value in order; a "{}" without a value
// stays, surplus values are dropped.
std::string fill_placeholders(std::string_view templ, std::span<const std::string> values);

namespace detail {

template <typename T>
std::string as_text(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        static_assert(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>,
                      "trf takes texts and integers");
        return std::to_string(value);
    }
}

}  // namespace detail

// fill_placeholders with texts or integers.
template <typename... Values>
std::string trf(std::string_view templ, const Values&... values) {
    const std::array<std::string, sizeof...(Values)> texts{detail::as_text(values)...};
    return fill_placeholders(templ, texts);
}

}  // namespace orilo::i18n
