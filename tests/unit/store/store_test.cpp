/*
 * Checks the Store, which loads projects, conversations and settings from state.json, changes them
 * in memory through its methods, and reads or deletes one transcript file per conversation. The
 * fixture gives each test its own folder, clock and random source. A typical test fills an
 * AppData, has load_state write it and load a Store from it, calls the methods and then looks at
 * s.data and at the files. The helpers for ids, titles and drafts need no Store and are tested as
 * plain functions.
 */
#include "store/store.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/temp_dir.h"

namespace orilo {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// A clock that reads a fixed time and counts up by one per reading, and a random source
// that gives 0x00, 0x01, 0x02, ... so every id is known.
struct Fixed {
    TimeStamp now = 0x18c4f2a9b3e;
    std::uint8_t next_byte = 0;
    Clock clock() {
        // Returns the reading before counting up, so the first is 0x18c4f2a9b3e. The lambda keeps
        // a pointer to this object, which must therefore outlive whatever uses the clock; the same
        // holds for random().
        return [this] { return now++; };
    }
    RandomSource random() {
        return [this](std::span<std::uint8_t> bytes) {
            for (auto& b : bytes)
                b = next_byte++;
        };
    }
};

// GoogleTest builds a new fixture for each test, so files and clock readings do not carry over
// between tests. Within one test they do: a second load sees the same folder and a clock that has
// moved on.
class StoreTest : public testing::Test {
  protected:
    Store load() { return Store::load(dir.path(), fixed.clock(), fixed.random()); }
    Store load_state(const AppData& data) {
        // Replaces the state.json of an earlier call, so one test can load several states in turn.
        // An expectation, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(write_state(dir / "state.json", data).ok());
        return load();
    }
    static Conversation conversation(std::string id, std::string project, TimeStamp updated,
                                     std::optional<std::string> workdir = std::nullopt) {
        Conversation c;
        c.id = std::move(id);
        c.project_id = std::move(project);
        c.title = "T";
        c.updated_at = updated;
        c.workdir = std::move(workdir);
        return c;
    }
    // Gives the ids in list order, because the tests compare the order as well as the content.
    static std::vector<std::string> project_ids(const Store& s) {
        std::vector<std::string> ids;
        for (const auto& p : s.data.projects)
            ids.push_back(p.id);
        return ids;
    }

    TempDir dir;
    Fixed fixed;
};

// An id is the time in lower-case hex without padding, then six random bytes of two digits each.
// Time 0 still gives one digit, "0", which makes 13 characters; 255 gives "ff".
TEST(NewId, IsHexMillisecondsAndTwelveRandomDigits) {
    const RandomSource bytes = [](std::span<std::uint8_t> out) {
        // 0x00, 0x0f and 0x01 show that each byte keeps its leading zero: the six bytes read
        // 000fa0ff0110.
        const std::uint8_t v[] = {0x00, 0x0f, 0xa0, 0xff, 0x01, 0x10};
        std::copy(v, v + 6, out.begin());
    };
    EXPECT_EQ(new_id([] { return TimeStamp{0x18c4f2a9b3e}; }, bytes), "18c4f2a9b3e000fa0ff0110");
    EXPECT_EQ(new_id([] { return TimeStamp{0}; }, bytes), "0000fa0ff0110");
    EXPECT_EQ(new_id([] { return TimeStamp{255}; }, bytes), "ff000fa0ff0110");
    // A failing source leaves zeros.
    EXPECT_EQ(new_id([] { return TimeStamp{1}; }, [](std::span<std::uint8_t>) {}), "1000000000000");
    // Uses the default sources. Counted from 1970, a time in milliseconds has eleven hex digits
    // from 16^10, reached in 2004, until 16^11, reached in 2527.
    EXPECT_TRUE(std::regex_match(new_id(), std::regex("[0-9a-f]{11}[0-9a-f]{12}")));
}

// Whatever the file held, the loaded list begins with a project whose id is "general".
TEST_F(StoreTest, LoadRepairsGeneral) {
    {
        SCOPED_TRACE("no state file");
        Store s = load();
        EXPECT_EQ(s.data.version, 1u);
        ASSERT_EQ(s.data.projects.size(), 1u);
        // Its created_at is the first clock reading of this test.
        EXPECT_EQ(s.data.projects[0], (Project{"general", "General", 0x18c4f2a9b3e, true}));
        EXPECT_TRUE(s.data.conversations.empty());
        EXPECT_EQ(s.data.settings, Settings{});
        EXPECT_EQ(s.dir, dir.path());
    }
    {
        SCOPED_TRACE("general missing");
        AppData d;
        d.version = 4;
        d.projects = {{"a", "A", 1, false}};
        Store s = load_state(d);
        EXPECT_EQ(project_ids(s), (std::vector<std::string>{"general", "a"}));
        EXPECT_EQ(s.data.projects[0].name, "General");
        EXPECT_TRUE(s.data.projects[0].expanded);
        EXPECT_EQ(s.data.version, 4u);
    }
    {
        SCOPED_TRACE("general third keeps its own fields");
        AppData d;
        // Only the first "general" moves to the front, with its name, time and flag as they were.
        // The order of the others is kept and the second "general" stays: a, b, Mine, Second
        // becomes Mine, a, b, Second.
        d.projects = {{"a", "A", 1, true},
                      {"b", "B", 2, true},
                      {"general", "Mine", 3, false},
                      {"general", "Second", 4, true}};
        Store s = load_state(d);
        EXPECT_EQ(project_ids(s), (std::vector<std::string>{"general", "a", "b", "general"}));
        EXPECT_EQ(s.data.projects[0], (Project{"general", "Mine", 3, false}));
    }
    {
        SCOPED_TRACE("state that does not parse");
        write_file(dir / "state.json", "{not json");
        // Keeps whatever load prints about the bad file out of the test's own output.
        testing::internal::CaptureStderr();
        Store s = load();
        testing::internal::GetCapturedStderr();
        // Load still succeeds and gives the same starting point as with no file.
        EXPECT_EQ(project_ids(s), (std::vector<std::string>{"general"}));
        EXPECT_TRUE(s.data.conversations.empty());
    }
}

TEST_F(StoreTest, ProjectNamesAndRefusals) {
    Store s = load();
    const std::string blank = s.create_project(" \t\u3000");
    const std::string word = s.create_project("  Work  ");
    EXPECT_EQ(s.find_project(blank)->name, "Untitled project");
    EXPECT_EQ(s.find_project(word)->name, "Work");
    EXPECT_TRUE(s.find_project(word)->expanded);

    struct Rename {
        std::string id, name;
        bool changed;
        std::string expected;
    };
    const Rename renames[] = {
        {"general", "Other", false, "General"},
        {word, "   ", false, "Work"},
        {"nope", "X", false, ""},
        {word, " Home ", true, "Home"},
    };
    for (const Rename& r : renames) {
        EXPECT_EQ(s.rename_project(r.id, r.name), r.changed) << r.id << " " << r.name;
        // The id "nope" has no project, so find_project gives null and its row has no name to
        // compare.
        if (Project* p = s.find_project(r.id)) {
            EXPECT_EQ(p->name, r.expected);
        }
    }
}

TEST_F(StoreTest, DeleteProjectMovesOrDeletesItsConversations) {
    AppData d;
    d.projects = {{"general", "General", 1, true}, {"p", "P", 1, true}, {"q", "Q", 1, true}};
    // The conversations of "p" are c1 and c3, with c2 of "q" between them. c3 is archived and also
    // selected, so the blocks below show that archived conversations are moved or deleted like the
    // others.
    d.conversations = {conversation("c1", "p", 1), conversation("c2", "q", 1),
                       conversation("c3", "p", 1)};
    d.conversations[2].archived = true;
    d.settings.kanban_project = "p";
    d.settings.selected_conversation = "c3";

    {
        SCOPED_TRACE("refused");
        // Each block writes d again and loads it, so it does not see what an earlier block
        // changed.
        Store s = load_state(d);
        // Nullopt means refused. It differs from an empty list, which means the project went and
        // no conversation was deleted with it.
        EXPECT_EQ(s.delete_project("general", true), std::nullopt);
        EXPECT_EQ(s.delete_project("zzz", true), std::nullopt);
        EXPECT_EQ(s.data.projects.size(), 3u);
    }
    {
        SCOPED_TRACE("moved to general");
        Store s = load_state(d);
        auto result = s.delete_project("p", false);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->empty());
        EXPECT_EQ(project_ids(s), (std::vector<std::string>{"general", "q"}));
        EXPECT_EQ(s.data.conversations[0].project_id, "general");
        EXPECT_EQ(s.data.conversations[1].project_id, "q");
        EXPECT_EQ(s.data.conversations[2].project_id, "general");
        EXPECT_TRUE(s.data.conversations[2].archived);
        // The board setting named the project that is gone, so it is cleared whether the
        // conversations are moved or deleted.
        EXPECT_EQ(s.data.settings.kanban_project, std::nullopt);
        EXPECT_EQ(s.data.settings.selected_conversation, "c3");  // only deletion clears it
    }
    {
        SCOPED_TRACE("deleted with their transcripts");
        Store s = load_state(d);
        // c2 gets a transcript as well, to show that the file of another project's conversation is
        // left alone.
        for (const char* id : {"c1", "c2", "c3"}) {
            ASSERT_TRUE(write_transcript(*s.transcript_path(id), Transcript{}).ok());
        }
        auto result = s.delete_project("p", true);
        ASSERT_TRUE(result);
        // The result lists the deleted conversations in list order.
        EXPECT_EQ(*result, (std::vector<std::string>{"c1", "c3"}));
        ASSERT_EQ(s.data.conversations.size(), 1u);
        EXPECT_EQ(s.data.conversations[0].id, "c2");
        // transcript_path works from the id alone, so it still answers for a conversation that no
        // longer exists.
        EXPECT_FALSE(std::filesystem::exists(*s.transcript_path("c1")));
        EXPECT_FALSE(std::filesystem::exists(*s.transcript_path("c3")));
        EXPECT_TRUE(std::filesystem::exists(*s.transcript_path("c2")));
        EXPECT_EQ(s.data.settings.selected_conversation, std::nullopt);
        EXPECT_EQ(s.data.settings.kanban_project, std::nullopt);
    }
}

TEST_F(StoreTest, ConversationsAndCards) {
    Store s = load();
    const std::string p = s.create_project("P");

    // create_conversation stores title and description as given, blanks included; create_card and
    // update_card trim both.
    const std::string raw = s.create_conversation(p, " New conversation ", " d ", false);
    const Conversation& c = *s.find_conversation(raw);
    EXPECT_EQ(c.project_id, p);
    EXPECT_EQ(c.title, " New conversation ");
    EXPECT_EQ(c.description, " d ");
    EXPECT_FALSE(c.title_set);
    // The clock moves on with every reading, so equal stamps show that one reading served both.
    EXPECT_EQ(c.created_at, c.updated_at);
    EXPECT_EQ(c.column, Column::Todo);
    EXPECT_EQ(c.mode, Mode::Ask);
    // An unknown project id is not an error; the conversation goes to general. After this call c
    // is no longer used, and the checks look records up again, since a change to the list could
    // move them.
    EXPECT_EQ(s.find_conversation(s.create_conversation("gone", "", "", false))->project_id,
              "general");

    // A title with nothing but blanks makes no card, where a blank project name is replaced
    // instead.
    EXPECT_EQ(s.create_card(p, " \n ", "d"), std::nullopt);
    const auto card = s.create_card(p, "  Card  ", "  text \n");
    ASSERT_TRUE(card);
    EXPECT_EQ(s.find_conversation(*card)->title, "Card");
    EXPECT_EQ(s.find_conversation(*card)->description, "text");
    EXPECT_TRUE(s.find_conversation(*card)->title_set);

    // Taken before the edits. The clock never gives the same reading twice here, so a touched
    // updated_at would show; editing a card must leave it alone.
    const TimeStamp updated = s.find_conversation(raw)->updated_at;
    EXPECT_FALSE(s.update_card(raw, "  ", "x"));
    EXPECT_FALSE(s.update_card("nope", "x", "x"));
    EXPECT_TRUE(s.update_card(raw, " Edited ", " more "));
    EXPECT_EQ(s.find_conversation(raw)->title, "Edited");
    EXPECT_EQ(s.find_conversation(raw)->description, "more");
    EXPECT_TRUE(s.find_conversation(raw)->title_set);
    EXPECT_EQ(s.find_conversation(raw)->updated_at, updated);

    const std::string other = s.create_conversation(p, "T", " keep me ", false);
    EXPECT_FALSE(s.rename_conversation("nope", "x"));
    EXPECT_FALSE(s.rename_conversation(other, " "));
    EXPECT_TRUE(s.rename_conversation(other, " Renamed "));
    EXPECT_EQ(s.find_conversation(other)->title, "Renamed");
    // create_conversation kept the blanks of " keep me ", so they went during the rename:
    // rename_conversation trims the description as well as the title.
    EXPECT_EQ(s.find_conversation(other)->description, "keep me");
    EXPECT_TRUE(s.find_conversation(other)->title_set);
}

TEST_F(StoreTest, DeleteConversationRemovesEveryRecordAndOnlySafeTranscripts) {
    AppData d;
    // Two records share the id "c1". With the one pushed below there are four, and deleting "c1"
    // must leave two, not three.
    d.conversations = {conversation("c1", "general", 1), conversation("c2", "general", 1),
                       conversation("c1", "general", 2)};
    d.settings.selected_conversation = "c1";
    Store s = load_state(d);
    // Load renews such an id; one may still come in by other means.
    s.data.conversations.push_back(conversation("../escape", "general", 1));
    ASSERT_TRUE(write_transcript(*s.transcript_path("c1"), Transcript{}).ok());
    // A file the crafted id would name if it were used as a path.
    write_file(dir / "escape.json", "precious");

    s.delete_conversation("c1");
    ASSERT_EQ(s.data.conversations.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "transcripts" / "c1.json"));
    EXPECT_EQ(s.data.settings.selected_conversation, std::nullopt);

    // Joined to the transcripts folder, this id would name escape.json one level up, the file
    // written above. No path is given for it, so load_transcript returns an empty transcript and
    // delete_conversation removes the record without touching that file.
    EXPECT_EQ(s.transcript_path("../escape"), std::nullopt);
    EXPECT_TRUE(s.load_transcript("../escape").items.empty());
    s.delete_conversation("../escape");
    EXPECT_EQ(s.data.conversations.size(), 1u);
    EXPECT_EQ(testing_support::read_file(dir / "escape.json"), "precious");

    s.delete_conversation("never-existed");  // nothing to do, no failure
    EXPECT_EQ(s.data.conversations.size(), 1u);
}

// Ids that cannot name a file, hand-written or from another tool, are renewed at load so the
// conversation's messages can be saved; the selection follows.
TEST_F(StoreTest, LoadRenewsIdsThatCannotNameAFile) {
    AppData d;
    // The first id, of letters, digits, a hyphen and an underscore, is kept. A slash, a dot, a
    // letter outside ASCII or an empty id leads to a new one.
    d.conversations = {
        conversation("kept-1_A", "general", 1), conversation("../x", "general", 2),
        conversation("a/b", "general", 3),      conversation("", "general", 4),
        conversation("x.json", "general", 5),   conversation("\u00E9", "general", 6)};
    d.settings.selected_conversation = "a/b";
    Store s = load_state(d);
    // Tells the caller that the loaded ids differ from those in the file.
    EXPECT_TRUE(s.changed_at_load);
    ASSERT_EQ(s.data.conversations.size(), 6u);
    EXPECT_EQ(s.data.conversations[0].id, "kept-1_A");
    std::set<std::string> ids;
    for (const Conversation& c : s.data.conversations) {
        EXPECT_TRUE(s.transcript_path(c.id)) << c.id;
        // Six different ids at the end show that the five new ones clash neither with each other
        // nor with the kept one.
        ids.insert(c.id);
    }
    EXPECT_EQ(ids.size(), 6u);
    // The selection was "a/b", the third conversation, and must now hold that one's new id.
    EXPECT_EQ(s.data.settings.selected_conversation, s.data.conversations[2].id);
    // Renewing an id is not activity, so the time stamp stays and the order by age does not
    // change.
    EXPECT_EQ(s.data.conversations[2].updated_at, 3u);

    // Only the kept id is left, so nothing is renewed. The state has no projects either, and the
    // general one added at load does not set the flag.
    d.conversations.resize(1);
    EXPECT_FALSE(load_state(d).changed_at_load);
}

TEST_F(StoreTest, RecentWorkdirs) {
    AppData d;
    // Newest first this reads b /two, c /three, g /one, d without a folder, a /one, f /two, e
    // /four. Each folder counts at its newest use, which gives /two, /three, /one, /four.
    d.conversations = {
        conversation("a", "general", 5, "/one"),   conversation("b", "general", 9, "/two"),
        conversation("c", "general", 9, "/three"), conversation("d", "general", 7),
        conversation("e", "general", 1, "/four"),  conversation("f", "general", 3, "/two"),
        conversation("g", "general", 8, "/one")};
    d.conversations[6].archived = true;  // archived ones count too
    Store s = load_state(d);
    struct Case {
        std::size_t limit;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {0, {}},
        {1, {"/two"}},  // equal updated_at: list order
        {4, {"/two", "/three", "/one", "/four"}},
        {9, {"/two", "/three", "/one", "/four"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.recent_workdirs(c.limit), c.folders) << c.limit;

    AppData two_folders;
    for (int i = 0; i < 5; ++i) {
        two_folders.conversations.push_back(
            conversation("c" + std::to_string(i), "general", TimeStamp(i), i == 3 ? "/b" : "/a"));
    }
    // Newest first the folders are /a, /b, /a, /a, /a. Repeats are dropped even when others lie
    // between them, so two remain although four were allowed.
    EXPECT_EQ(load_state(two_folders).recent_workdirs(4), (std::vector<std::string>{"/a", "/b"}));
}

TEST_F(StoreTest, LoadTranscriptNormalisesWhatWasInFlight) {
    Store s = load();
    Transcript t;
    // Nothing can still be running for a transcript read from disk, so load_transcript settles the
    // open states: Pending and Running tools become Failed, a Pending approval becomes Expired.
    // Done, Denied and Allowed are final and stay, as does the output a running tool had produced.
    t.items = {Item::Tool{"1", "Read", "a", ToolStatus::Pending, "", ""},
               Item::Tool{"2", "Read", "a", ToolStatus::Running, "out", ""},
               Item::Tool{"3", "Read", "a", ToolStatus::Done, "", ""},
               Item::Tool{"4", "Read", "a", ToolStatus::Denied, "", ""},
               Item::Approval{"1", "Read", "a", "d", ApprovalState::Pending},
               Item::Approval{"2", "Read", "a", "d", ApprovalState::Allowed},
               Item::User{"hi", 1}};
    ASSERT_TRUE(write_transcript(*s.transcript_path("c"), t).ok());
    const Transcript loaded = s.load_transcript("c");
    ASSERT_EQ(loaded.items.size(), t.items.size());
    EXPECT_EQ(loaded.items[0].get_if<Item::Tool>()->status, ToolStatus::Failed);
    EXPECT_EQ(loaded.items[1].get_if<Item::Tool>()->status, ToolStatus::Failed);
    EXPECT_EQ(loaded.items[1].get_if<Item::Tool>()->output, "out");
    EXPECT_EQ(loaded.items[2].get_if<Item::Tool>()->status, ToolStatus::Done);
    EXPECT_EQ(loaded.items[3].get_if<Item::Tool>()->status, ToolStatus::Denied);
    EXPECT_EQ(loaded.items[4].get_if<Item::Approval>()->state, ApprovalState::Expired);
    EXPECT_EQ(loaded.items[5].get_if<Item::Approval>()->state, ApprovalState::Allowed);
    EXPECT_EQ(loaded.items[6], t.items[6]);
    // A conversation without a transcript file is not an error; it reads as empty.
    EXPECT_TRUE(s.load_transcript("missing").items.empty());
}

TEST(TitleFromMessage, FirstLineCutAtSixtyScalarValues) {
    const std::string a60(60, 'a');
    // 60 characters but 120 bytes, so a limit counted in bytes would cut it in half.
    const std::string n60 = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "ñ";  // two bytes each
        return s;
    }();
    struct Case {
        std::string message, title;
    };
    // The title is the first line that is not blank, trimmed and then measured. So 60 letters with
    // two blanks on each side stay whole, while 61 characters are cut to 60 and get "...". The cut
    // is trimmed again: 59 letters, a blank and "b" make 61, the first 60 end in the blank, and
    // the title is the 59 letters with the dots. A carriage return before a line feed does not get
    // into the title.
    const Case cases[] = {
        {"", "New conversation"},
        {" \n\t\r\n \u3000 ", "New conversation"},
        {"\n   \n  Fix the build  \nsecond", "Fix the build"},
        {"first\r\nsecond", "first"},
        {"\r\n\r\n  hello\r\n", "hello"},
        {a60, a60},
        {a60 + "b", a60 + "..."},
        {n60, n60},
        {n60 + "ñ", n60 + "..."},
        {std::string(59, 'a') + " b", std::string(59, 'a') + "..."},  // trimmed before "..."
        {"  " + a60 + "  ", a60},
        {"€€€" + std::string(58, 'x'), "€€€" + std::string(57, 'x') + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(title_from_message(c.message), c.title) << c.message;
}

// The description serves as a draft, trimmed, as long as the transcript has no User item; a Notice
// does not count as one. A description of blanks gives nullopt and not an empty draft.
TEST(InitialDraft, OnlyBeforeTheFirstUserMessage) {
    Conversation c;
    c.description = "  draft text \n";
    EXPECT_EQ(initial_draft(c, {}), "draft text");
    EXPECT_EQ(initial_draft(c, {Item::Notice{"x", NoticeLevel::Info}}), "draft text");
    EXPECT_EQ(initial_draft(c, {Item::User{"sent", 1}}), std::nullopt);
    c.description = " \t ";
    EXPECT_EQ(initial_draft(c, {}), std::nullopt);
}

}  // namespace
}  // namespace orilo
