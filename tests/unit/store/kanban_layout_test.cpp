/*
 * Checks the geometry of the kanban board: card heights from descriptions, lanes stacked from the
 * top, and cards placed by column within their lane. The main table passes conversations, a
 * project filter and an editor state to the layout and compares lanes, card positions, counts and
 * total height. Helpers build the conversations and cut the resulting cards down to id, position
 * and height; the last test covers the remaining fields.
 */
#include "store/kanban_layout.h"

#include <gtest/gtest.h>

namespace orilo {
namespace {

// The time decides the order within a column, newest first. The default empty description gives
// the lowest card, 82 high.
Conversation card(std::string id, std::string project, Column column, TimeStamp updated,
                  std::string description = "") {
    Conversation c;
    c.id = std::move(id);
    c.project_id = std::move(project);
    c.title = "T";
    c.column = column;
    c.updated_at = updated;
    c.description = std::move(description);
    return c;
}

Conversation archived(Conversation c) {
    c.archived = true;
    return c;
}

const std::vector<Project> kProjects = {
    {"general", "General", 1, true}, {"p", "Work", 2, true}, {"q", "Home", 3, true}};

// The part of a laid-out card that the table compares; project, column and the flag for the form
// are left to the last test.
struct Expected {
    std::string id;
    float y;
    float height;
};

std::vector<Expected> cards_of(const BoardLayout& layout) {
    std::vector<Expected> out;
    for (const auto& c : layout.cards)
        out.push_back({c.id, c.y, c.height});
    return out;
}

// Exact comparison of floats works here because the expected values are small whole numbers, which
// a float holds exactly.
bool operator==(const Expected& a, const Expected& b) {
    return a.id == b.id && a.y == b.y && a.height == b.height;
}
void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{" << e.id << " y=" << e.y << " h=" << e.height << "}";
}

TEST(CardHeight, FollowsTheTrimmedDescription) {
    std::string thirty_wide;
    for (int i = 0; i < 30; ++i)
        thirty_wide += "é";
    // One line of text adds 15 to the base of 82, and a second line another 15, giving 97 and 112.
    // A line holds 30 characters, not bytes: the 30 accented letters take 60 bytes and still fit
    // on one. Blanks around the text, the wide U+3000 included, do not count.
    const std::pair<std::string, float> cases[] = {
        {"", 82},
        {" \t\n\u3000", 82},
        {std::string(30, 'x'), 97},
        {"  " + std::string(30, 'x') + "\n ", 97},
        {std::string(31, 'x'), 112},
        {thirty_wide, 97},
        {thirty_wide + "é", 112},
        {"two\nlines", 112},
        {"a\r\nb", 112},
    };
    for (const auto& [description, height] : cases) {
        EXPECT_EQ(card_height(description), height) << description;
    }
}

TEST(KanbanLayout, LanesAndCardPositions) {
    struct Case {
        const char* name;
        std::vector<Conversation> conversations;
        // No value shows the whole board. With a project id only that lane is laid out, without
        // the 36 on top, so its first card starts at 10 instead of 46.
        std::optional<std::string> filter;
        BoardEditor editor;
        std::vector<std::string> lanes;
        std::vector<float> lane_heights;
        std::vector<Expected> cards;
        std::array<std::int32_t, 4> counts;
        float height;
    };
    const Case cases[] = {
        {"empty general has no lane; others start at 0",
         {},
         std::nullopt,
         {},
         {"p", "q"},
         {162, 162},
         {},
         {0, 0, 0, 0},
         324},
        {"filtered to an empty general",
         {},
         "general",
         {},
         {"general"},
         {126},
         {},
         {0, 0, 0, 0},
         126},
        {"one plain card stays inside the minimum height",
         {card("a", "p", Column::Todo, 1)},
         std::nullopt,
         {},
         {"p", "q"},
         {162, 162},
         {{"a", 46, 82}},
         {1, 0, 0, 0},
         324},
        {"cards stack per column, newest first, equal times in list order",
         {card("old", "p", Column::Todo, 1, "short"), card("new", "p", Column::Todo, 5),
          card("same1", "p", Column::Done, 3, std::string(31, 'x')),
          card("same2", "p", Column::Done, 3), archived(card("arch", "p", Column::Todo, 9)),
          card("orphan", "zzz", Column::Todo, 9)},
         std::nullopt,
         {},
         {"p", "q"},
         // Done is the tallest: 112 + 12 + 82 + 12 = 218; lane = 218 + 36 + 10 + 22
         {286, 162},
         // In sorted order across the columns.
         {{"new", 46, 82}, {"same1", 46, 112}, {"same2", 46 + 124, 82}, {"old", 46 + 94, 97}},
         {2, 0, 0, 2},
         448},
        {"edited card is 176",
         {card("a", "p", Column::InReview, 1, "two\nlines")},
         "p",
         BoardEditor::editing("a"),
         {"p"},
         {176 + 12 + 0 + 10 + 22},
         {{"a", 10, 176}},
         {0, 0, 1, 0},
         220},
        {"new-card form for a missing project goes to general",
         {card("a", "general", Column::Todo, 1), card("b", "general", Column::InProgress, 1)},
         std::nullopt,
         BoardEditor::new_card("deleted"),
         {"general", "p", "q"},
         {188 + 94 + 36 + 10 + 22, 162, 162},
         {{"new-card", 46, 176}, {"a", 46 + 188, 82}, {"b", 46, 82}},
         {1, 1, 0, 0},
         350 + 324},
        {"new-card form in an empty general",
         {},
         std::nullopt,
         BoardEditor::new_card("general"),
         {"general", "p", "q"},
         {188 + 36 + 10 + 22, 162, 162},
         {{"new-card", 46, 176}},
         {0, 0, 0, 0},
         256 + 324},
        {"new-card form in a later lane",
         {card("a", "q", Column::Todo, 1)},
         std::nullopt,
         BoardEditor::new_card("q"),
         {"p", "q"},
         {162, 188 + 94 + 36 + 10 + 22},
         {{"new-card", 162 + 46, 176}, {"a", 162 + 46 + 188, 82}},
         {1, 0, 0, 0},
         162 + 350},
        {"filter hides the new-card form of another project",
         {card("a", "p", Column::Todo, 1), card("b", "q", Column::Todo, 1)},
         "p",
         BoardEditor::new_card("q"),
         {"p"},
         {126},
         {{"a", 10, 82}},
         {1, 0, 0, 0},
         126},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoardLayout layout = kanban_layout(kProjects, c.conversations, c.filter, c.editor);
        std::vector<std::string> lanes;
        std::vector<float> heights;
        // Running sum of the lane heights: each lane has to start exactly where the one before it
        // ends.
        float y = 0;
        for (const LaneLayout& lane : layout.lanes) {
            lanes.push_back(lane.id);
            heights.push_back(lane.height);
            EXPECT_EQ(lane.y, y);
            y += lane.height;
        }
        EXPECT_EQ(lanes, c.lanes);
        EXPECT_EQ(heights, c.lane_heights);
        EXPECT_EQ(cards_of(layout), c.cards);
        EXPECT_EQ(layout.column_counts, c.counts);
        EXPECT_EQ(layout.height, c.height);
    }
}

TEST(KanbanLayout, CardAndLaneFields) {
    // The card sits in another column than the form, so both start at 46 and the form alone sets
    // the lane height: 188 against 82 + 12 = 94.
    const std::vector<Conversation> conversations = {card("a", "p", Column::InProgress, 1)};
    const BoardLayout layout =
        kanban_layout(kProjects, conversations, std::nullopt, BoardEditor::new_card("p"));
    ASSERT_EQ(layout.lanes.size(), 2u);
    EXPECT_EQ(layout.lanes[0],
              (LaneLayout{"p", "Work", {0, 1, 0, 0}, 0, 188 + 36 + 10 + 22, true}));
    EXPECT_FALSE(layout.lanes[1].adding);
    ASSERT_EQ(layout.cards.size(), 2u);
    EXPECT_EQ(layout.cards[0], (CardLayout{"new-card", "p", 46, 176, true, Column::Todo}));
    EXPECT_EQ(layout.cards[1], (CardLayout{"a", "p", 46, 82, false, Column::InProgress}));
}

}  // namespace
}  // namespace orilo
