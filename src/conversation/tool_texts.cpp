/*
 * Derives the texts shown for a tool call from its name and raw JSON input. The target is the
 * first usable member of a fixed list; the detail depends on the tool and falls back to the whole
 * input as JSON. first_line and clip_lines then shorten such texts for a row or a pane. Input of
 * an unexpected shape gives an empty text or the JSON form, not an error.
 */
#include "conversation/tool_texts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "i18n/languages.h"
#include "i18n/tr.h"
#include "store/shown_text.h"
#include "store/text.h"

namespace orilo::conversation {
namespace {

using nlohmann::json;

// Compared exactly, case included. A tool missing here starts as running instead of pending.
constexpr std::array<std::string_view, 7> kPermissionTools{
    "edit", "bash", "pwsh", "write", "job_kill", "web_fetch", "str_replace_editor"};

// The order is the priority: an input with both "path" and "pattern" shows its path.
constexpr std::array<std::string_view, 7> kTargetMembers{"file_path", "path", "filePath", "command",
                                                         "pattern",   "url",  "query"};

// The member as a string, when it is one.
const std::string* string_member(const json& object, std::string_view name) {
    // The returned pointer refers into `object`, which must outlive it. A missing member and one
    // of another type both give null.
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return nullptr;
    return it->get_ptr<const std::string*>();
}

const std::string* non_empty_member(const json& object, std::string_view name) {
    const std::string* s = string_member(object, name);
    return s != nullptr && !s->empty() ? s : nullptr;
}

// An empty first member gives way to the second, so the two spellings of a name can stand side by
// side.
std::string_view first_or_second(const json& object, std::string_view first,
                                 std::string_view second) {
    if (const std::string* s = non_empty_member(object, first))
        return *s;
    if (const std::string* s = string_member(object, second))
        return *s;
    return {};
}

// Lists all old lines, then all new ones, without matching lines they share: old "a", "b" and new
// "c" give "- a", "- b", "+ c". An empty side adds no lines.
std::string edit_diff(const json& input) {
    std::string out;
    const auto add = [&](std::string_view text, std::string_view marker) {
        for (std::string_view line : text::split_lines(text)) {
            if (!out.empty())
                out += '\n';
            out += marker;
            out += line;
        }
    };
    add(first_or_second(input, "old_string", "old_str"), "- ");
    add(first_or_second(input, "new_string", "new_str"), "+ ");
    return out;
}

// An empty result covers both an unknown tool and a missing or empty member; tool_detail then
// shows the JSON instead.
std::string by_tool(std::string_view tool, const json& input) {
    const auto member = [&](std::string_view name) {
        const std::string* s = non_empty_member(input, name);
        return s != nullptr ? *s : std::string();
    };
    if (tool == "bash" || tool == "pwsh")
        return member("command");
    if (tool == "write")
        return member("content");
    if (tool == "job_kill")
        return member("job_id");
    if (tool == "web_fetch")
        return member("url");
    if (tool == "edit" || tool == "str_replace_editor")
        return edit_diff(input);
    return {};
}

std::string_view trim_start(std::string_view s) {
    // The pointer difference relies on trim returning a view into `s`. An all-blank text is
    // answered separately, as no start is left to measure from.
    const std::string_view inner = text::trim(s);
    return inner.empty() ? std::string_view()
                         : s.substr(static_cast<std::size_t>(inner.data() - s.data()));
}

}  // namespace

bool needs_permission(std::string_view tool) {
    for (std::string_view t : kPermissionTools) {
        if (t == tool)
            return true;
    }
    return false;
}

std::string whole_target(const json& raw_input) {
    if (!raw_input.is_object())
        return {};
    for (std::string_view name : kTargetMembers) {
        if (const std::string* s = non_empty_member(raw_input, name))
            return *s;
    }
    return {};
}

std::string tool_target(const json& raw_input) {
    return first_line(whole_target(raw_input));
}

std::string tool_detail(std::string_view tool, const json& raw_input) {
    if (raw_input.is_object()) {
        std::string detail = by_tool(tool, raw_input);
        if (!detail.empty())
            return detail;
    }
    // Null would otherwise print as the word "null". For other values the replace handler keeps
    // dump from throwing on invalid UTF-8.
    if (raw_input.is_null())
        return {};
    // Objects keep their members in key order, so the pretty form has sorted keys.
    return raw_input.dump(2, ' ', false, json::error_handler_t::replace);
}

std::string first_line(std::string_view text) {
    const std::vector<std::string_view> lines = text::split_lines(text);
    if (lines.empty())
        return {};
    const std::string_view line = lines.front();
    const std::string_view kept = trim_start(line);
    // A lead the prompt shows as marks (a long run of blanks, a blank that acts unseen) stays,
    // so that the row reads as the prompt did.
    const std::string_view lead = line.substr(0, line.size() - kept.size());
    const bool marked = std::ranges::any_of(text::shown_pieces(lead),
                                            [](const text::ShownPiece& p) { return p.mark; });
    // With an unmarked lead, "  ls" followed by a second line gives "ls …". The ellipsis depends
    // on the number of lines, so it also follows a blank first line.
    std::string out(marked ? line : kept);
    if (lines.size() > 1)
        out += " \u2026";
    return out;
}

std::string clip_lines(std::string_view text, std::size_t max_lines) {
    const std::vector<std::string_view> lines = text::split_lines(text);
    if (lines.size() <= max_lines)
        return std::string(text::trim_end(text));
    // With a limit of 400, a text of 403 lines keeps 400 and ends in "... (3 more lines)". The
    // result has one line more than the limit, so clipping it again would cut it again; clip from
    // the whole text.
    std::string out;
    for (std::size_t i = 0; i < max_lines; ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    out += "\n... ";
    out +=
        i18n::trf(i18n::tr(i18n::current_language(), "({} more lines)"), lines.size() - max_lines);
    return out;
}

}  // namespace orilo::conversation
