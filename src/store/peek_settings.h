#pragma once

// The settings of state.json found without reading its projects and conversations, for what
// the window shows before the whole state has loaded (its place, theme and language).

#include <filesystem>
#include <optional>
#include <string_view>

#include "store/records.h"

namespace orilo {

// The defaults when there is no file. Nothing when the file is there but its settings are not
// found this way (not the last member, or unreadable): only the whole read can tell. Never
// moves the file aside; the whole read does that.
std::optional<Settings> peek_settings(const std::filesystem::path& state_file);

// The same from the file's bytes.
std::optional<Settings> peek_settings_in(std::string_view bytes);

}  // namespace orilo
