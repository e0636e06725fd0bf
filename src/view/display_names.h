#pragma once

// The stored default names, shown in the current language.

#include <string>
#include <string_view>

#include "store/records.h"

namespace orilo::view {

// "General" translated for the project "general" while its name is still exactly "General".
std::string project_display_name(std::string_view id, std::string_view name,
                                 std::string_view language);
inline std::string project_display_name(const Project& project, std::string_view language) {
    return project_display_name(project.id, project.name, language);
}

// The stored default title "New conversation" translated; any other title as stored.
std::string conversation_display_title(std::string_view title, std::string_view language);

}  // namespace orilo::view
