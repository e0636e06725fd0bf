#pragma once

// The interface languages, the current one, and the choice between the stored setting
// and the system's locale.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orilo::i18n {

struct Language {
    std::string_view code;
    // Written in its own language, never translated.
    std::string_view name;
};

inline constexpr std::array<Language, 2> LANGUAGES{{
    {"en", "English"},
    {"es", "Español"},
}};

// The entry of LANGUAGES with this exact code, or null.
const Language* find_language(std::string_view code);

// The current interface language, "en" until the first set_current_language. Safe to call
// from any thread; the view stays valid for the whole run.
std::string_view current_language();

// Makes the code current when LANGUAGES has it, else "en".
void set_current_language(std::string_view code);

// The display name of the code, or the code itself when LANGUAGES lacks it.
std::string language_name(std::string_view code);

// Reads one environment variable; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
EnvLookup process_environment();

// The language of the system's first preferred locale (LANGUAGE, then LC_ALL, LC_MESSAGES,
// LANG) when LANGUAGES has it, else "en".
std::string_view system_language(const EnvLookup& env);
std::string_view system_language();

// The stored choice when LANGUAGES has it, else the system's language.
std::string_view choose_language(const std::optional<std::string>& stored, const EnvLookup& env);
std::string_view choose_language(const std::optional<std::string>& stored);

}  // namespace orilo::i18n
