#pragma once

// The short texts shown for a tool call: its target, its detail and one-line summaries.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orilo::conversation {

// Whether a tool asks for permission before it runs (its call starts pending).
bool needs_permission(std::string_view tool);

// The first line of the first of the usual target members that is a non-empty string.
std::string tool_target(const nlohmann::json& raw_input);
// That member whole, as a request for permission shows it.
std::string whole_target(const nlohmann::json& raw_input);

// What the call does: the command, the written content, a diff of an edit, ..., else the
// raw input as pretty JSON with sorted keys; empty for a null input.
std::string tool_detail(std::string_view tool, const nlohmann::json& raw_input);

// The first line without its leading white space, with " …" when more lines follow. A lead
// that would be shown marked (`text::shown_pieces`) is kept whole, for the marks to show it.
std::string first_line(std::string_view text);

// At most max_lines lines, then "... (N more lines)" translated; an unclipped text loses its
// trailing white space.
std::string clip_lines(std::string_view text, std::size_t max_lines);

}  // namespace orilo::conversation
