/*
 * Feeds small application states to board_rows and checks the cards, column counts, lanes and
 * project filter it derives. Fixture supplies three conversations in two projects, and each test
 * changes what it needs, such as a mark set, the saved filter or a description, before the call.
 */
#include "view/board_rows.h"

#include <gtest/gtest.h>

namespace orilo::view {
namespace {

Conversation conversation(std::string id, std::string project, TimeStamp created, Column column) {
    Conversation c;
    c.id = std::move(id);
    c.project_id = std::move(project);
    c.title = "Card " + c.id;
    c.created_at = created;
    c.updated_at = created;
    c.column = column;
    return c;
}

struct Fixture {
    IdSet fresh, leaving, running, just_moved;
    // Tests fill the sets after construction and expect the cards to show it, so marks has to
    // refer to these sets. They must be declared before it, and a copied Fixture could still point
    // at the sets of the first.
    RowMarks marks{fresh, leaving, running, just_moved};
    TableEnvironment env;
    AppData data;

    Fixture() {
        env.variables["HOME"] = "/home/ana";
        data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
        data.conversations = {
            conversation("b", "p2", 20, Column::InProgress),
            conversation("a", "general", 20, Column::Todo),  // same time: by id
            conversation("c", "p2", 10, Column::Done),
        };
        data.conversations[0].workdir = "/home/ana/src";
        data.conversations[1].title = "New conversation";
    }
};

std::vector<std::string> ids(const BoardRows& rows) {
    std::vector<std::string> out;
    for (const CardRow& r : rows.cards)
        out.push_back(r.id);
    return out;
}

TEST(BoardRows, CardsSortedOldestFirstWithTheFormLast) {
    Fixture f;
    f.just_moved = {"c"};
    f.running = {"b"};
    const BoardRows rows = board_rows(f.data, BoardEditor::new_card("p2"), f.marks, "es", f.env);
    // c was created at 10 and comes first; a and b tie at 20 and fall back to the order of their
    // ids. The form follows them as an extra card with an id of its own.
    ASSERT_EQ(ids(rows), (std::vector<std::string>{"c", "a", "b", "new-card"}));

    const CardRow& form = rows.cards[3];
    EXPECT_TRUE(form.editing);
    EXPECT_EQ(form.project, "Work");
    EXPECT_EQ(form.project_id, "p2");
    EXPECT_EQ(form.column, 0);
    EXPECT_EQ(form.title, "");

    EXPECT_EQ(rows.cards[0].column, 3);
    EXPECT_TRUE(rows.cards[0].just_moved);
    EXPECT_EQ(rows.cards[1].title, "Nueva conversación");
    EXPECT_EQ(rows.cards[1].project, "General");
    // The workdir /home/ana/src is shortened with the HOME value from the fixture's table, not
    // with that of the machine running the test.
    EXPECT_EQ(rows.cards[2].folder, "~/src");
    EXPECT_TRUE(rows.cards[2].running);
    // The three conversations sit in three different columns. The form reports column 0 as well
    // but is not counted, or the first number would be 2.
    EXPECT_EQ(rows.column_counts, (std::array<std::int32_t, 4>{1, 1, 0, 1}));

    ASSERT_EQ(rows.lanes.size(), 2u);
    EXPECT_EQ(rows.lanes[1].id, "p2");
    EXPECT_TRUE(rows.lanes[1].adding);
    EXPECT_EQ(rows.lanes[1].name, "Work");
}

TEST(BoardRows, StaleFilterShowsAllProjects) {
    Fixture f;
    f.data.settings.kanban_project = "deleted";
    const BoardRows rows = board_rows(f.data, {}, f.marks, "es", f.env);
    EXPECT_TRUE(rows.all_projects);
    // No project has the saved id, so the filter comes out empty instead of keeping the stale
    // value.
    EXPECT_EQ(rows.filter_id, "");
    EXPECT_EQ(rows.filter_name, "Todos los proyectos");
    EXPECT_EQ(rows.cards.size(), 3u);
    ASSERT_EQ(rows.project_filter.size(), 3u);
    EXPECT_EQ(rows.project_filter[0], (ProjectFilterEntry{"", "Todos los proyectos"}));
    EXPECT_EQ(rows.project_filter[2], (ProjectFilterEntry{"p2", "Work"}));
}

TEST(BoardRows, FilterShowsOneProject) {
    Fixture f;
    f.data.settings.kanban_project = "p2";
    const BoardRows rows = board_rows(f.data, BoardEditor::editing("b"), f.marks, "en", f.env);
    EXPECT_FALSE(rows.all_projects);
    EXPECT_EQ(rows.filter_id, "p2");
    EXPECT_EQ(rows.filter_name, "Work");
    // Editing b turns its card into the form where it stands, so p2 still has two cards and no
    // extra one at the end.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(rows.cards[1].editing);
    EXPECT_FALSE(rows.cards[0].editing);
}

// The card shows the description its height was laid out for: blanks alone are none.
TEST(BoardRows, ACardShowsTheDescriptionItsHeightIsFor) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {" \n\t \u00a0", ""}, {"  a short line\n", "a short line"}};
    for (const auto& [description, shown] : cases) {
        Fixture f;
        f.data.conversations[1].description = description;
        const BoardRows rows = board_rows(f.data, {}, f.marks, "en", f.env);
        ASSERT_EQ(rows.cards[1].id, "a");
        EXPECT_EQ(rows.cards[1].description, shown);
        // The height follows the trimmed text: 82 without a description and 97 with one short
        // line. Blanks alone, the no-break space among them, must not reserve room for a line that
        // is not shown.
        EXPECT_EQ(rows.cards[1].height, std::string(shown).empty() ? 82 : 97) << description;
    }
}

}  // namespace
}  // namespace orilo::view
