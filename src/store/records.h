/*
 * Plain value types for the state in memory, with the stored spelling of each enum beside it.
 * AppData owns its projects, conversations and settings by value, and they refer to one another by
 * id string, so nothing here checks that a named record exists. The member initialisers supply the
 * state a program starts from when nothing is stored.
 */
#pragma once

// The records of state.json: the whole persistent state apart from the transcripts.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orilo {

// Milliseconds since the Unix epoch.
using TimeStamp = std::uint64_t;

enum class View : std::uint8_t { Classic, Kanban };
enum class Mode : std::uint8_t { Ask, Edits, Auto };
// Ordinals tie each enumerator to its string: InReview is 2 and kColumnNames[2] is "in_review".
// Adding or moving an enumerator means changing its array at the same position.
enum class Column : std::uint8_t { Todo, InProgress, InReview, Done };

// The stored strings, indexed by ordinal.
inline constexpr std::array<std::string_view, 2> kViewNames{"classic", "kanban"};
inline constexpr std::array<std::string_view, 3> kModeNames{"ask", "edits", "auto"};
inline constexpr std::array<std::string_view, 4> kColumnNames{"todo", "in_progress", "in_review",
                                                              "done"};

// The index is not checked, so the value must be one of the enumerators.
inline std::string_view to_string(View v) {
    return kViewNames[static_cast<std::size_t>(v)];
}
inline std::string_view to_string(Mode m) {
    return kModeNames[static_cast<std::size_t>(m)];
}
inline std::string_view to_string(Column c) {
    return kColumnNames[static_cast<std::size_t>(c)];
}

struct WindowGeometry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

struct Settings {
    bool dark = false;
    bool reduced_motion = false;
    View view = View::Classic;
    std::optional<std::string> kanban_project;
    // A conversation id: Store clears it when that conversation is deleted and replaces it when
    // loading renews the id.
    std::optional<std::string> selected_conversation;
    std::optional<WindowGeometry> window;
    std::optional<std::string> orilo_binary;
    bool archived_expanded = false;
    bool keep_terminal_orilo = true;
    bool path_hint_dismissed = false;
    std::optional<std::string> language;

    friend bool operator==(const Settings&, const Settings&) = default;
};

struct Project {
    std::string id;
    std::string name;
    TimeStamp created_at = 0;
    bool expanded = true;

    friend bool operator==(const Project&, const Project&) = default;
};

struct Conversation {
    std::string id;
    std::string project_id;
    std::string title;
    std::string description;
    bool title_set = false;
    std::optional<std::string> workdir;
    Column column = Column::Todo;
    std::optional<std::string> acp_session_id;
    TimeStamp created_at = 0;
    // Store::recent_workdirs orders by this; Store::update_card leaves it alone.
    TimeStamp updated_at = 0;
    bool archived = false;
    Mode mode = Mode::Ask;

    friend bool operator==(const Conversation&, const Conversation&) = default;
};

// A default-constructed AppData is the default state: version 1, nothing else.
struct AppData {
    std::uint32_t version = 1;
    std::vector<Project> projects;
    std::vector<Conversation> conversations;
    Settings settings;

    friend bool operator==(const AppData&, const AppData&) = default;
};

}  // namespace orilo
