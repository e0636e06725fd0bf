#pragma once

// What the kanban board shows: its cards (and the new-card form), its lanes, the column
// counts and the project filter.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_dir.h"
#include "store/kanban_layout.h"
#include "store/records.h"
#include "view/id_set.h"

namespace orilo::view {

struct CardRow {
    int column = 0;
    std::string description;
    bool editing = false;
    std::string folder;
    bool fresh = false;
    float height = 0;
    std::string id;
    bool just_moved = false;
    bool leaving = false;
    std::string project;
    std::string project_id;
    bool running = false;
    std::string title;
    float y = 0;

    friend bool operator==(const CardRow&, const CardRow&) = default;
};

// The key of the model update.
inline std::string_view card_row_key(const CardRow& row) {
    return row.id;
}

struct LaneRow {
    bool adding = false;
    std::array<std::int32_t, 4> counts{};
    float height = 0;
    std::string id;
    std::string name;
    float y = 0;

    friend bool operator==(const LaneRow&, const LaneRow&) = default;
};

inline std::string_view lane_row_key(const LaneRow& row) {
    return row.id;
}

struct ProjectFilterEntry {
    std::string id;  // empty for all projects
    std::string name;
    friend bool operator==(const ProjectFilterEntry&, const ProjectFilterEntry&) = default;
};

struct BoardRows {
    std::vector<CardRow> cards;  // oldest conversation first, the new-card form last
    std::vector<LaneRow> lanes;
    std::array<std::int32_t, 4> column_counts{};
    float height = 0;
    bool all_projects = true;
    std::string filter_id;
    std::string filter_name;
    std::vector<ProjectFilterEntry> project_filter;  // "All projects" first
};

// The project the board shows alone: the stored filter when it names an existing project.
std::optional<std::string> board_filter(const AppData& data);

BoardRows board_rows(const AppData& data, const BoardEditor& editor, const RowMarks& marks,
                     std::string_view language, const Environment& env = process_environment());

}  // namespace orilo::view
