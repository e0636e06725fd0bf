/*
 * Checks how sidebar_rows flattens projects and conversations into one list: each project's
 * header, its conversations newest first when it is expanded, and an archived section at the end.
 * The keys helper writes a row as kind and id, where 0 is a project, 1 a conversation, 2 the
 * archived header and 3 an archived conversation. The last test passes two successive results
 * through sync_model to see which model calls expanding a project causes.
 */
#include "view/sidebar_rows.h"

#include <gtest/gtest.h>

#include "view/sync_model.h"

namespace orilo::view {
namespace {

Conversation conversation(std::string id, std::string project, TimeStamp created,
                          TimeStamp updated = 0, bool archived = false) {
    Conversation c;
    c.id = std::move(id);
    c.project_id = std::move(project);
    c.title = "Title " + c.id;
    c.created_at = created;
    c.updated_at = updated;
    c.archived = archived;
    return c;
}

struct Fixture {
    IdSet fresh, leaving, running, just_moved;
    // The sets are filled after construction and the rows are expected to show it, so marks must
    // refer to them, be declared after them and not outlive them.
    RowMarks marks{fresh, leaving, running, just_moved};
};

// "kind:id" of each row.
std::vector<std::string> keys(const std::vector<ConversationRow>& rows) {
    std::vector<std::string> out;
    for (const ConversationRow& r : rows)
        out.push_back(std::to_string(r.kind) + ":" + r.id);
    return out;
}

AppData sample() {
    AppData data;
    data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
    data.conversations = {
        conversation("a", "general", 10),
        conversation("b", "general", 30),
        conversation("c", "general", 30),  // same time as b: store order kept
        conversation("d", "p2", 5, 100, true),
        conversation("e", "gone", 6, 300, true),  // archived, project no longer exists
        conversation("f", "gone", 7),             // not archived, project gone: nowhere
    };
    return data;
}

TEST(SidebarRows, OrderAndArchivedSection) {
    Fixture f;
    AppData data = sample();
    // b and c at 30 precede a at 10. The only conversation of p2 is archived, so its header stands
    // alone, and the closed archived section shows just its header.
    EXPECT_EQ(keys(sidebar_rows(data, f.marks, "en")),
              (std::vector<std::string>{"0:general", "1:b", "1:c", "1:a", "0:p2", "2:archived"}));

    data.settings.archived_expanded = true;
    data.projects[0].expanded = false;
    const auto rows = sidebar_rows(data, f.marks, "en");
    // With general collapsed its three rows disappear, and the opened section lists e before d,
    // against store order, because e is the newer one.
    EXPECT_EQ(keys(rows),
              (std::vector<std::string>{"0:general", "0:p2", "2:archived", "3:e", "3:d"}));
    // A collapsed project keeps its count; archived ones count as members only.
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[0].member_count, 3);
    EXPECT_FALSE(rows[0].expanded);
    EXPECT_EQ(rows[1].count, 0);
    EXPECT_EQ(rows[1].member_count, 1);
    // Both archived conversations count here, including e, whose project is gone: this section is
    // the one place where it still appears.
    EXPECT_EQ(rows[2].count, 2);
    EXPECT_TRUE(rows[2].expanded);
    EXPECT_EQ(rows[2].title, "Archived");
}

TEST(SidebarRows, NoArchivedHeaderWithoutArchivedConversations) {
    Fixture f;
    AppData data;
    data.projects = {{"general", "General", 1, true}};
    data.conversations = {conversation("a", "general", 1)};
    EXPECT_EQ(keys(sidebar_rows(data, f.marks, "en")),
              (std::vector<std::string>{"0:general", "1:a"}));
}

TEST(SidebarRows, TwentyOneConversationsComeOutNewestFirst) {
    Fixture f;
    AppData data;
    data.projects = {{"general", "General", 1, true}};
    for (int i = 0; i < 21; ++i)
        data.conversations.push_back(conversation(std::string(1, char('a' + i)), "general", i + 1));
    const auto rows = sidebar_rows(data, f.marks, "en");
    ASSERT_EQ(rows.size(), 22u);
    // Conversations a to u get the times 1 to 21, so the order has to turn round completely. Row 0
    // is the project header, hence i + 1: row 1 must be u and row 21 must be a.
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(rows[i + 1].id, std::string(1, char('a' + 20 - i)));
}

TEST(SidebarRows, FlagsAndTranslatedNames) {
    Fixture f;
    AppData data;
    data.projects = {
        {"general", "General", 1, true}, {"p2", "General", 2, true}, {"p3", "Work", 3, true}};
    data.conversations = {conversation("a", "general", 1), conversation("b", "p3", 2)};
    data.conversations[0].title = "New conversation";
    data.conversations[1].title = "New conversation!";
    data.conversations[1].column = Column::InReview;
    data.settings.selected_conversation = "b";
    // Marks go by id alone, so a set can name a project as well as a conversation: p3 is a project
    // header, while a and b are conversations.
    f.fresh = {"p3"};
    f.leaving = {"a"};
    f.running = {"b"};

    const auto rows = sidebar_rows(data, f.marks, "es");
    ASSERT_EQ(keys(rows), (std::vector<std::string>{"0:general", "1:a", "0:p2", "0:p3", "1:b"}));
    EXPECT_EQ(rows[0].title, "General");
    EXPECT_TRUE(rows[0].locked);
    // Only the exact default title is translated. The title of b differs by one exclamation mark
    // and is shown as it was typed.
    EXPECT_EQ(rows[1].title, "Nueva conversación");
    EXPECT_TRUE(rows[1].leaving);
    EXPECT_FALSE(rows[1].selected);
    // p2 has the same name as the general project but no lock, since the lock follows the id and
    // not the name.
    EXPECT_FALSE(rows[2].locked);
    EXPECT_TRUE(rows[3].fresh);
    EXPECT_EQ(rows[4].title, "New conversation!");
    EXPECT_TRUE(rows[4].running);
    EXPECT_TRUE(rows[4].selected);
    EXPECT_EQ(rows[4].column, 2);

    // "general" renamed in the state file keeps its name and its lock.
    data.projects[0].name = "Inbox";
    EXPECT_EQ(sidebar_rows(data, f.marks, "es")[0].title, "Inbox");
    EXPECT_TRUE(sidebar_rows(data, f.marks, "es")[0].locked);
}

TEST(SidebarRows, ExpandingAProjectInsertsItsRowsAfterTheHeader) {
    Fixture f;
    AppData data = sample();
    data.projects[0].expanded = false;
    VectorRowModel<ConversationRow> model;
    // Holds the collapsed state that the recording model starts from, so that the log covers the
    // expansion and not the first filling.
    sync_model(model, sidebar_rows(data, f.marks, "en"), conversation_row_key);

    // Each override logs its call and then passes it to the base class, so the rows really change
    // and the indices of later calls stay meaningful.
    struct Recording : VectorRowModel<ConversationRow> {
        std::vector<std::string> log;
        void set(std::size_t i, ConversationRow r) override {
            log.push_back("set " + std::to_string(i));
            VectorRowModel::set(i, std::move(r));
        }
        void insert(std::size_t i, std::vector<ConversationRow> added) override {
            log.push_back("insert " + std::to_string(i) + " " + std::to_string(added.size()));
            VectorRowModel::insert(i, std::move(added));
        }
        void remove(std::size_t i, std::size_t count) override {
            log.push_back("remove " + std::to_string(i) + " " + std::to_string(count));
            VectorRowModel::remove(i, count);
        }
        void move(std::size_t from, std::size_t count, std::size_t to) override {
            log.push_back("move " + std::to_string(from) + " " + std::to_string(count) + " " +
                          std::to_string(to));
            VectorRowModel::move(from, count, to);
        }
    } recording;
    // Assigning the rows directly goes past the overrides and leaves the log empty.
    recording.rows = model.rows;
    data.projects[0].expanded = true;
    sync_model(recording, sidebar_rows(data, f.marks, "en"), conversation_row_key);
    // The three conversations of general enter at index 1, right behind its header. The header is
    // the same row by key but its expanded flag changed, so it is set in place, and the rows
    // further down cause no calls.
    EXPECT_EQ(recording.log, (std::vector<std::string>{"insert 1 3", "set 0"}));
}

}  // namespace
}  // namespace orilo::view
