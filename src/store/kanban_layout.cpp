/*
 * Computes the position and height of the board's lanes and cards from plain data, with no
 * drawing. kanban_layout groups the unarchived conversations by project, then goes through the
 * projects in order, stacks the cards of four columns and makes the lane as high as its tallest
 * column. Conversations whose project is not in the list are neither placed nor counted.
 */
#include "store/kanban_layout.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "store/board_geometry.h"
#include "store/text.h"

namespace orilo {
namespace {

constexpr float kCardPlain = 82;
constexpr float kCardShortLine = 97;
constexpr float kCardTall = 112;
constexpr std::size_t kShortLineLength = 30;

}  // namespace

std::string_view card_description(std::string_view description) {
    return text::trim(description);
}

// Blanks alone give 82, one line of 30 characters 97, one of 31 characters 112, and a line break
// inside the trimmed text 112 whatever its length.
float card_height(const std::string& description) {
    const std::string_view trimmed = card_description(description);
    if (trimmed.empty())
        return kCardPlain;
    if (trimmed.find('\n') != std::string_view::npos)
        return kCardTall;
    return text::scalar_count(trimmed) <= kShortLineLength ? kCardShortLine : kCardTall;
}

BoardLayout kanban_layout(const std::vector<Project>& projects,
                          const std::vector<Conversation>& conversations,
                          const std::optional<std::string>& filter, const BoardEditor& editor) {
    const float header = filter ? 0 : board_geometry::lane_header;

    std::string_view new_card_lane;
    bool has_new_card_lane = false;
    if (editor.kind == BoardEditor::Kind::NewCard) {
        const bool exists = std::any_of(projects.begin(), projects.end(),
                                        [&](const Project& p) { return p.id == editor.id; });
        // A form opened for a project that no longer exists moves to the "general" lane.
        new_card_lane = exists ? std::string_view(editor.id) : std::string_view("general");
        has_new_card_lane = true;
    }
    const std::string* edited = editor.kind == BoardEditor::Kind::Editing ? &editor.id : nullptr;

    // Unarchived conversations by project, in list order; one pass over the list.
    std::unordered_map<std::string_view, std::vector<const Conversation*>> by_project;
    // The keys and pointers borrow from `conversations`, which must stay unchanged while the map
    // is in use.
    for (const Conversation& c : conversations) {
        if (!c.archived)
            by_project[c.project_id].push_back(&c);
    }

    BoardLayout layout;
    float board_height = 0;
    static const std::vector<const Conversation*> kNone;
    for (const Project& project : projects) {
        if (filter && project.id != *filter)
            continue;
        const bool adding = has_new_card_lane && project.id == new_card_lane;

        auto found = by_project.find(project.id);
        std::vector<const Conversation*> cards = found == by_project.end() ? kNone : found->second;
        // Newest first; conversations with equal times keep their list order, so cards do not swap
        // places between layouts.
        std::stable_sort(cards.begin(), cards.end(),
                         [](const Conversation* a, const Conversation* b) {
                             return a->updated_at > b->updated_at;
                         });
        // With all projects shown, an empty "general" lane is left out unless it takes the
        // new-card form. Other empty projects keep their lane.
        if (!filter && project.id == "general" && cards.empty() && !adding)
            continue;

        const float card_top = board_height + header + board_geometry::lane_top_space;
        std::array<float, 4> heights{};
        std::array<std::int32_t, 4> counts{};
        if (adding) {
            layout.cards.push_back({std::string(kNewCardId), project.id, card_top,
                                    board_geometry::edited_card, true, Column::Todo});
            heights[0] = board_geometry::new_card_slot;
        }
        for (const Conversation* c : cards) {
            const bool editing = edited && c->id == *edited;
            const float height =
                editing ? board_geometry::edited_card : card_height(c->description);
            // The column's value is used as an index, so it must stay within 0 to 3.
            const auto column = static_cast<std::size_t>(c->column);
            layout.cards.push_back(
                {c->id, project.id, card_top + heights[column], height, editing, c->column});
            // The gap is added after the last card too. Two plain cards of 82 stand at 0 and 94
            // below card_top and make the column 188 high.
            heights[column] += height + board_geometry::card_gap;
            counts[column] += 1;
        }
        const float tallest = std::max(board_geometry::min_column_height,
                                       *std::max_element(heights.begin(), heights.end()));
        // A lane with one plain card has a column of 82 + 12 = 94, equal to the minimum, and a
        // height of 94 + 36 + 10 + 22 = 162, or 126 under a filter, where the header is 0.
        const float lane_height =
            tallest + header + board_geometry::lane_top_space + board_geometry::lane_bottom_space;
        layout.lanes.push_back(
            {project.id, project.name, counts, board_height, lane_height, adding});
        for (std::size_t i = 0; i < 4; ++i)
            layout.column_counts[i] += counts[i];
        board_height += lane_height;
    }
    layout.height = board_height;
    return layout;
}

}  // namespace orilo
