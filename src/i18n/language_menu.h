#pragma once

// What the settings page's language menu shows, and the stored form of a choice.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo::i18n {

struct LanguageOption {
    std::string code;  // empty for the system entry
    std::string label;

    friend bool operator==(const LanguageOption&, const LanguageOption&) = default;
};

struct LanguageMenu {
    // The system entry first, then one per entry of LANGUAGES.
    std::vector<LanguageOption> options;
    // The stored code when LANGUAGES has it, else empty (the system entry is chosen).
    std::string code;
    // The label of the chosen entry.
    std::string label;

    friend bool operator==(const LanguageMenu&, const LanguageMenu&) = default;
};

// The menu for the stored choice, labelled in the current language; system is the
// system's language code (system_language()).
LanguageMenu language_menu(const std::optional<std::string>& stored, std::string_view current,
                           std::string_view system);

// The setting to store for a code chosen in the menu: absent for the system entry (empty
// code), else the code as it is.
std::optional<std::string> stored_language(std::string_view code);

// The line written to standard error when the screens have no translation for the code.
std::string no_ui_translation_line(std::string_view code, std::string_view error);

}  // namespace orilo::i18n
