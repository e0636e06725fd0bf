/*
 * Builds the language menu from LANGUAGES and the stored choice, and turns a code picked in it
 * back into the setting to store.
 */
#include "i18n/language_menu.h"

#include "i18n/languages.h"
#include "i18n/tr.h"

namespace orilo::i18n {

LanguageMenu language_menu(const std::optional<std::string>& stored, std::string_view current,
                           std::string_view system) {
    LanguageMenu menu;
    const std::string system_label = trf(tr(current, "System ({})"), language_name(system));
    menu.options.push_back({"", system_label});
    for (const Language& language : LANGUAGES) {
        menu.options.push_back({std::string(language.code), std::string(language.name)});
    }
    // A stored code that LANGUAGES does not have leaves menu.code empty, so the menu shows the
    // system entry, in step with choose_language, which also falls back to the system's language.
    if (stored && find_language(*stored) != nullptr)
        menu.code = *stored;
    menu.label = menu.code.empty() ? system_label : language_name(menu.code);
    return menu;
}

std::optional<std::string> stored_language(std::string_view code) {
    if (code.empty())
        return std::nullopt;
    return std::string(code);
}

std::string no_ui_translation_line(std::string_view code, std::string_view error) {
    std::string line = "orilo-desktop: no UI translation for ";
    line += code;
    line += ": ";
    line += error;
    line += '\n';
    return line;
}

}  // namespace orilo::i18n
