/*
 * Translates a stored default name only on an exact, case-sensitive match; other names come back
 * unchanged.
 */
#include "view/display_names.h"

#include "i18n/tr.h"

namespace orilo::view {

std::string project_display_name(std::string_view id, std::string_view name,
                                 std::string_view language) {
    // Another project that happens to be called "General" keeps its name untranslated.
    if (id == "general" && name == "General")
        return i18n::tr(language, "General");
    return std::string(name);
}

std::string conversation_display_title(std::string_view title, std::string_view language) {
    if (title == "New conversation")
        return i18n::tr(language, "New conversation");
    return std::string(title);
}

}  // namespace orilo::view
