/*
 * Drives the application controller through the window's callbacks, as the interface would, and
 * checks the outcome in three places: the window's properties and models, the store in memory, and
 * the files in a temporary folder. Each test writes a state, loads it, creates the controller and
 * then calls the window. Some results arrive only through the event loop, so those tests wait or
 * process events before they look. The later tests cover the composer, the clipboard, and posting
 * work from other threads to the main one.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>

#include "client/site.h"
#include "i18n/languages.h"
#include "runtime/worker_runtime.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "test_browser.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;

// Both time stamps start equal, so a test can tell from updated_at alone whether an operation
// touched the conversation.
Conversation conversation(std::string id, std::string project, std::string title, TimeStamp created,
                          bool archived = false) {
    Conversation c;
    c.id = std::move(id);
    c.project_id = std::move(project);
    c.title = std::move(title);
    c.created_at = created;
    c.updated_at = created;
    c.archived = archived;
    return c;
}

// The controller on the bare window interface (no QML), with a temporary data folder.
class AppTest : public testing::Test {
  protected:
    // The process id and the test's name keep runs side by side out of each other's folder, and
    // leftovers of a crashed run are removed first. Taking the opened addresses without waiting
    // clears what came before, so later checks see this test's own.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("orilo-app-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        test::take_opened(std::chrono::milliseconds(0));
    }
    // The slot and app_ are both released before the folder is removed, so no controller is left
    // to write into it. The current language is shared by the whole process and has to go back to
    // English for the next test.
    void TearDown() override {
        App::slot().reset();
        app_.reset();
        i18n::set_current_language("en");
        fs::remove_all(dir_);
    }

    // Starts the controller on this state.
    void start(AppData data) {
        // The state goes through the real file and Store::load, so each test also passes through
        // reading it.
        ASSERT_TRUE(write_state(dir_ / "state.json", data));
        Store store = Store::load(dir_);
        app_ = App::create(window_, runtime_, std::move(store));
        // With the file that was just loaded gone, a state.json found later proves that something
        // was saved after the start, and its absence that nothing was.
        fs::remove(state_file());
    }
    // The usual state: c1 is selected in General, c2 is an open conversation in Work, and c3 is
    // archived there. Many tests rely on these ids and on c2 sitting in the first column.
    void start() {
        AppData data;
        data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
        data.conversations = {conversation("c1", "general", "New conversation", 10),
                              conversation("c2", "p2", "Hello", 20),
                              conversation("c3", "p2", "Old", 5, true)};
        data.settings.selected_conversation = "c1";
        data.settings.language = "en";
        start(std::move(data));
    }

    fs::path state_file() const { return dir_ / "state.json"; }
    // The window hands its model out as a base type; the cast holds as long as the controller
    // installs a ui::ListModel there.
    ui::ListModel& sidebar() { return *static_cast<ui::ListModel*>(window_.conversations()); }
    // The role is looked up by name, so the order of the roles may change without touching the
    // tests.
    QString sidebar_title(int row) {
        return sidebar().row(row)[conversation_roles().index_of("title")].toString();
    }

    fs::path dir_;
    // The runtime and the window are declared before app_, which is created with both, so member
    // destruction also ends the controller first.
    WorkerRuntime runtime_;
    ui::MainWindow window_;
    std::shared_ptr<App> app_;
};

// The comparison covers order as well as names: adding, removing or moving a callback means
// changing this list too.
TEST_F(AppTest, InstallsTheCallbacksInTableOrder) {
    start();
    const std::vector<std::string> table = {"create_project",
                                            "toggle_project",
                                            "new_conversation",
                                            "select_conversation",
                                            "toggle_archived",
                                            "restore_conversation",
                                            "choose_folder",
                                            "set_workdir",
                                            "send_message",
                                            "stop",
                                            "set_mode",
                                            "answer_permission",
                                            "set_view",
                                            "set_dark",
                                            "set_reduced_motion",
                                            "set_language",
                                            "set_kanban_project",
                                            "move_card",
                                            "open_card",
                                            "archive_card",
                                            "delete_card",
                                            "edit_card",
                                            "start_new_card",
                                            "save_card",
                                            "refresh_board",
                                            "save_details",
                                            "sign_in",
                                            "cancel_sign_in",
                                            "sign_out",
                                            "open_link",
                                            "kill_job",
                                            "copy_text",
                                            "retry_checks",
                                            "usage_opened",
                                            "refresh_usage",
                                            "open_usage_page",
                                            "set_orilo_binary",
                                            "open_site",
                                            "rename_conversation",
                                            "rename_project",
                                            "archive_conversation",
                                            "delete_conversation",
                                            "delete_project",
                                            "set_keep_terminal_command",
                                            "dismiss_path_hint"};
    EXPECT_EQ(app_->installed_callbacks(), table);
    int installed = 0;
    // Walks the window's own set of callbacks, so one that the window declares but the controller
    // leaves out fails by name. The total must agree with the 45 names in the table above.
    window_.callbacks().visit([&](const char* name, auto& callback) {
        EXPECT_TRUE(callback.installed()) << name;
        ++installed;
    });
    EXPECT_EQ(installed, 45);
}

TEST_F(AppTest, CallbacksReachTheirHandlers) {
    start();
    // A handler has two duties here: to change the window and to record the choice in the store.
    // Both are checked.
    window_.set_view(1);
    EXPECT_EQ(window_.view(), 1);
    EXPECT_EQ(app_->store().data.settings.view, View::Kanban);

    window_.toggle_archived();
    EXPECT_TRUE(app_->store().data.settings.archived_expanded);

    // An empty project id files the new card under "general".
    window_.start_new_card(QString());
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor::new_card("general"));
    // Refreshing the board also closes an open editor; later tests use it for that.
    window_.refresh_board();
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor{});

    window_.edit_card(QStringLiteral("c2"));
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor::editing("c2"));
    // Opening a card does four things at once: it closes the editor, stores the selection, shows
    // it in the window and switches back to view 0.
    window_.open_card(QStringLiteral("c2"));
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor{});
    EXPECT_EQ(app_->store().data.settings.selected_conversation, "c2");
    EXPECT_EQ(window_.selected_id(), QStringLiteral("c2"));
    EXPECT_EQ(window_.view(), 0);

    window_.set_kanban_project(QStringLiteral("p2"));
    EXPECT_EQ(app_->store().data.settings.kanban_project, "p2");
    EXPECT_EQ(window_.board_filter_name(), QStringLiteral("Work"));
    // An empty id clears the filter, leaving the setting without a value instead of holding an
    // empty string.
    window_.set_kanban_project(QString());
    EXPECT_FALSE(app_->store().data.settings.kanban_project);

    window_.save_details(QStringLiteral("c2"), QStringLiteral("Renamed"),
                         QStringLiteral("About it"));
    EXPECT_EQ(app_->store().find_conversation("c2")->title, "Renamed");
    EXPECT_EQ(window_.selected_description(), QStringLiteral("About it"));

    // A callback raised after the controller is gone does nothing: neither the view nor the
    // saved state changes.
    window_.set_view(1);
    ASSERT_EQ(window_.view(), 1);
    App::slot().reset();
    app_.reset();
    // Read after the controller is gone, so whatever it wrote on its way out is already counted in
    // the comparison.
    const std::string saved = testing_support::read_file(state_file());
    window_.toggle_archived();
    window_.set_view(0);
    EXPECT_EQ(window_.view(), 1);
    EXPECT_EQ(testing_support::read_file(state_file()), saved);
}

TEST_F(AppTest, InlineHandlers) {
    start();
    // An unknown project changes nothing, yet the handler still saves, which the returned state
    // file shows.
    window_.toggle_project(QStringLiteral("no-such-project"));
    EXPECT_TRUE(fs::exists(state_file()));

    fs::remove(state_file());
    // Two refused names: "general" keeps its own, and a name of blanks is no name. Neither may
    // write the state, hence the removal of the file just before.
    window_.rename_project(QStringLiteral("general"), QStringLiteral("Inbox"));
    window_.rename_project(QStringLiteral("p2"), QStringLiteral("  "));
    EXPECT_FALSE(fs::exists(state_file()));
    EXPECT_EQ(app_->store().find_project("general")->name, "General");

    // Values outside 0 to 2 end as Ask, so a number the interface has no mode for cannot give more
    // freedom than asking.
    const std::pair<int, Mode> modes[] = {
        {1, Mode::Edits}, {2, Mode::Auto}, {0, Mode::Ask}, {3, Mode::Ask}, {-1, Mode::Ask}};
    for (auto [value, mode] : modes) {
        // Moves away from the wanted mode first: 0 is tried from Auto, while 1 and 2 are tried
        // from Ask, so each has to bring about a change of its own.
        window_.set_mode(value == 0 ? 2 : 0);
        window_.set_mode(value);
        EXPECT_EQ(app_->store().find_conversation("c1")->mode, mode) << value;
        EXPECT_EQ(window_.selected_mode(), static_cast<int>(mode)) << value;
    }

    window_.cancel_sign_in();
    EXPECT_EQ(window_.account_state(), 1);
}

TEST_F(AppTest, OpensOnlyWebAndMailAddresses) {
    start();
    // The scheme is matched without regard to case, and the address is passed on exactly as
    // written.
    window_.open_link(QStringLiteral("MAILTO:ana@example.org"));
    EXPECT_EQ(test::take_opened(), "MAILTO:ana@example.org\n");
    window_.open_link(QStringLiteral("ftp://example.org/file"));
    window_.open_link(QStringLiteral("file:///etc/passwd"));
    // There is no event to wait for when nothing opens, so the check allows 300 ms for a stray
    // address. One take covers both refused links.
    EXPECT_EQ(test::take_opened(std::chrono::milliseconds(300)), "");
    window_.open_site();
    EXPECT_EQ(test::take_opened(), client::site_url() + "/cuenta\n");
}

TEST_F(AppTest, FailedSavesPrintTheirLine) {
    start();
    // A folder that is not empty stands at the file's path, so the file can neither be written
    // there nor moved into place.
    fs::create_directories(state_file() / "in-the-way");
    testing::internal::CaptureStderr();
    window_.toggle_archived();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("orilo-desktop: could not save the state: ", 0), 0u) << printed;
    // The failed save does not undo the change: memory keeps the new value.
    EXPECT_TRUE(app_->store().data.settings.archived_expanded);

    // c1 is selected, so its transcript is open.
    ASSERT_TRUE(app_->transcripts().contains("c1"));
    fs::create_directories(dir_ / "transcripts" / "c1.json" / "in-the-way");
    testing::internal::CaptureStderr();
    app_->save_transcript("c1");
    app_->save_transcript("c2");  // never opened: nothing written, nothing said
    const std::string transcript_line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(transcript_line.rfind("orilo-desktop: could not save a transcript: ", 0), 0u)
        << transcript_line;
    // The first line feed is also the last character, so exactly one line was printed although two
    // saves were asked for.
    EXPECT_EQ(transcript_line.find('\n'), transcript_line.size() - 1);
    EXPECT_FALSE(fs::exists(dir_ / "transcripts" / "c2.json"));
}

// A conversation whose stored id cannot name a file gets a file-safe one at start, saved at
// once, so the messages it takes are there at the next start.
TEST_F(AppTest, AConversationWhoseIdCannotNameAFileKeepsItsMessages) {
    AppData data;
    data.projects = {{"general", "General", 1, true}};
    // Joined to a folder, this id would lead out of it, which is why it cannot serve as a file
    // name.
    data.conversations = {conversation("../x", "general", "Hand-written", 10)};
    data.settings.selected_conversation = "../x";
    // Written and loaded by hand because start() removes the state file, and this test reads what
    // the controller saved there while starting.
    ASSERT_TRUE(write_state(state_file(), data));
    app_ = App::create(window_, runtime_, Store::load(dir_));

    const auto saved = read_state(state_file());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->conversations.size(), 1u);
    const std::string id = saved->conversations[0].id;
    EXPECT_TRUE(is_file_safe_id(id)) << id;
    // The selection refers to the conversation by id, so it has to be renamed along with it.
    EXPECT_EQ(saved->settings.selected_conversation, id);
    conversation::append_user_item(app_->transcript(id), "Keep this");
    app_->save_transcript(id);
    EXPECT_TRUE(app_->all_saved());

    const auto kept = read_transcript(dir_ / "transcripts" / (id + ".json"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->items.size(), 1u);
}

// A transcript with no file to go to is not saved, and that is said as any failed save is.
TEST_F(AppTest, ATranscriptWithNoFileToGoToIsAFailedSave) {
    start();
    // Added after the start, because an id like this one would otherwise be replaced while the
    // controller starts.
    app_->store().data.conversations.push_back(conversation("a/b", "general", "Other tool", 30));
    conversation::append_user_item(app_->transcript("a/b"), "Keep this");
    testing::internal::CaptureStderr();
    app_->save_transcript("a/b");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed,
              "orilo-desktop: could not save a transcript: the conversation's id cannot "
              "name a file\n");
    // The transcript stays counted as unsaved, so the failure is not forgotten once its line is
    // printed.
    EXPECT_FALSE(app_->all_saved());
}

// The notices of a transcript, in order.
std::vector<std::string> notices(const Transcript& transcript) {
    std::vector<std::string> texts;
    for (const Item& item : transcript.items) {
        if (const auto* notice = item.get_if<Item::Notice>())
            texts.push_back(notice->text);
    }
    return texts;
}

// A file system that refuses to grow a file: the open conversation is told once, nothing is
// dropped from memory (an archived conversation's messages included), no temporary file is
// left, and the next change after the disk has room again saves it all.
TEST_F(AppTest, AFailedSaveIsToldKeptAndSavedAtTheNextChange) {
    start();
    ui::ListModel& items = *static_cast<ui::ListModel*>(window_.items());
    const int text_role = item_roles().index_of("text");
    // Opens c2's transcript beside that of the selected c1, so two transcripts and the state are
    // waiting to be saved when the disk refuses.
    app_->transcript("c2");
    conversation::append_user_item(app_->transcript("c2"), "Keep this");
    const std::string told =
        "Could not save: File too large. Your changes are kept while the program is open and "
        "saved again at the next change.";
    {
        // Standard error is not captured: a captured stream is a file, refused as well.
        testing_support::FileSizeLimit full(16);
        // The first refused save puts the notice into c1, the selected conversation. The toggle
        // after the archiving fails as well, and must not add a second notice.
        window_.toggle_archived();
        app_->workspace().remove_conversation("c2", false);
        // Archiving finishes through the event loop, so the test waits for the flag before it
        // causes the next failure.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return app_->store().find_conversation("c2")->archived; }, 5000));
        window_.toggle_archived();

        EXPECT_FALSE(app_->all_saved());
        EXPECT_EQ(notices(app_->transcript("c1")), std::vector<std::string>{told});
        ASSERT_GT(items.count(), 0);
        // The notice also has to reach the rows on screen, as the last item of the open
        // conversation.
        EXPECT_EQ(items.row(items.count() - 1)[text_role].toString().toStdString(), told);
        // Archiving would be a reason to let the transcript go, but its message exists only in
        // memory until a save succeeds.
        ASSERT_TRUE(app_->transcripts().contains("c2"));
        EXPECT_FALSE(fs::exists(state_file()));
        // Just the folder for transcripts remains, and it is empty: a refused write cleans up the
        // temporary file it had begun.
        EXPECT_EQ(testing_support::names_in(dir_), std::vector<std::string>{"transcripts"});
        EXPECT_EQ(testing_support::names_in(dir_ / "transcripts"), std::vector<std::string>{});
    }
    // The limit ended with the block above. This unrelated change is enough to retry everything
    // still unsaved, not just the state it touches.
    window_.toggle_project("p2");
    EXPECT_TRUE(app_->all_saved());
    // The all-clear is added later through the event loop, as the second notice after the failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices(app_->transcript("c1")).size() == 2; }, 5000));
    const auto state = read_state(state_file());
    ASSERT_TRUE(state);
    // The whole state is compared, so both toggles and the archiving made during the failure must
    // be in the file.
    EXPECT_EQ(*state, app_->store().data);
    EXPECT_TRUE(state->conversations[1].archived);
    const auto c1 = read_transcript(dir_ / "transcripts" / "c1.json");
    ASSERT_TRUE(c1);
    EXPECT_EQ(notices(*c1), (std::vector<std::string>{told, "Saved again: nothing was lost."}));
    const auto c2 = read_transcript(dir_ / "transcripts" / "c2.json");
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->items.size(), 1u);
}

// At exit what cannot be saved is named on standard error.
TEST_F(AppTest, WhatIsStillUnsavedAtExitIsNamed) {
    start();
    const fs::path c1 = dir_ / "transcripts" / "c1.json";
    // Both destinations are blocked by folders that are not empty, so the state and c1's
    // transcript each fail on their own.
    fs::create_directories(state_file() / "in-the-way");
    fs::create_directories(c1 / "in-the-way");
    testing::internal::CaptureStderr();
    window_.toggle_archived();
    // The notice that says so cannot be saved either.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notices(app_->transcript("c1")).size() == 1; }, 5000));
    // Tries the saves once more, reports false while anything is left, and names each loss on a
    // line of its own.
    EXPECT_FALSE(app_->retry_unsaved_at_exit());
    const std::string printed = testing::internal::GetCapturedStderr();
    // Only the part up to the colon is compared; the reason that follows depends on the system.
    EXPECT_NE(printed.find("orilo-desktop: not saved, lost at exit: the projects, conversations "
                           "and settings (" +
                           state_file().native() + "): "),
              std::string::npos)
        << printed;
    // The transcript is named by the conversation's title, which a user knows, and by its path,
    // where the file would have been.
    EXPECT_NE(printed.find("orilo-desktop: not saved, lost at exit: the messages of \"New "
                           "conversation\" (" +
                           c1.native() + "): "),
              std::string::npos)
        << printed;
    // With the folders gone the same call succeeds, which shows that the failed attempt kept the
    // data for another try.
    fs::remove_all(state_file());
    fs::remove_all(c1);
    EXPECT_TRUE(app_->retry_unsaved_at_exit());
    EXPECT_TRUE(read_state(state_file()));
    EXPECT_TRUE(read_transcript(c1));
}

TEST_F(AppTest, SwitchingTheLanguageSetsOnlyTheTranslatedRows) {
    AppData data;
    data.projects = {{"general", "General", 1, true}, {"p2", "Work", 2, true}};
    data.conversations = {conversation("c1", "general", "New conversation", 10),
                          conversation("c2", "p2", "Hello", 20),
                          conversation("c3", "p2", "Old", 5, true)};
    // Opens the archived section so that c3 has a row too, giving six rows in all.
    data.settings.archived_expanded = true;
    data.settings.language = "en";
    start(std::move(data));
    // General, New conversation, Work, Hello, Archived, Old.
    ASSERT_EQ(sidebar().count(), 6);
    EXPECT_EQ(sidebar_title(4), QStringLiteral("Archived"));

    // The spies are attached after the start, so they record what the switch of language does and
    // not the first filling of the list.
    QSignalSpy changed(&sidebar(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&sidebar(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&sidebar(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&sidebar(), &QAbstractItemModel::modelReset);
    window_.set_language(QStringLiteral("es"));

    EXPECT_EQ(i18n::current_language(), "es");
    EXPECT_EQ(window_.language_code(), QStringLiteral("es"));
    EXPECT_EQ(window_.language_name(), QStringLiteral("Español"));
    // start() removed the file, so reading it back shows that the switch saved the setting itself.
    EXPECT_EQ(read_state(state_file())->settings.language, "es");

    std::vector<int> set_rows;
    // The first argument of dataChanged is the top left index. The test takes one row from each
    // signal, so it expects changed rows to be announced one by one.
    for (const QList<QVariant>& signal : changed)
        set_rows.push_back(signal[0].toModelIndex().row());
    // "General" is "General" in Spanish too, so its row stays as it was.
    EXPECT_EQ(set_rows, (std::vector<int>{1, 4}));
    EXPECT_EQ(sidebar_title(0), QStringLiteral("General"));
    EXPECT_EQ(sidebar_title(1), QStringLiteral("Nueva conversación"));
    EXPECT_EQ(sidebar_title(4), QStringLiteral("Archivadas"));
    // Rows are updated in place. Inserting, removing or resetting would make an attached view
    // rebuild its rows for a mere change of words.
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(removed.isEmpty());
    EXPECT_TRUE(reset.isEmpty());
}

TEST_F(AppTest, SwitchingTheLanguageRerunsTheChecks) {
    AppData data;
    data.projects = {{"general", "General", 1, true}};
    data.settings.language = "en";
    // A path that does not exist lets the check fail at once, so the error is there as soon as
    // start() returns.
    data.settings.orilo_binary = "/nonexistent/orilo";
    start(std::move(data));
    ASSERT_EQ(window_.account_state(), 3);
    EXPECT_EQ(
        window_.account_error(),
        QStringLiteral("The orilo binary set in Settings does not exist: /nonexistent/orilo"));

    // The window holds the error as finished text. It can turn Spanish only if the check runs
    // again and words its result anew.
    window_.set_language(QStringLiteral("es"));
    EXPECT_EQ(window_.account_state(), 3);
    EXPECT_EQ(window_.account_error(),
              QStringLiteral("El binario de orilo configurado en Ajustes no existe: "
                             "/nonexistent/orilo"));
}

TEST_F(AppTest, CardOperations) {
    start();
    const TimeStamp updated = app_->store().find_conversation("c2")->updated_at;
    // Columns run from 0 to 3, so 4 and -1 name none, and 0 is where c2 already is. None of the
    // three may save or touch updated_at.
    window_.move_card(QStringLiteral("c2"), 4);
    window_.move_card(QStringLiteral("c2"), -1);
    window_.move_card(QStringLiteral("c2"), 0);  // already To do
    EXPECT_FALSE(fs::exists(state_file()));
    EXPECT_EQ(app_->store().find_conversation("c2")->updated_at, updated);

    window_.move_card(QStringLiteral("c2"), 3);
    EXPECT_EQ(app_->store().find_conversation("c2")->column, Column::Done);
    // The stored stamp was 20, so the move must have set a new one.
    EXPECT_GT(app_->store().find_conversation("c2")->updated_at, updated);
    EXPECT_TRUE(fs::exists(state_file()));

    // The new-card form keeps a blank title open and creates nothing.
    window_.start_new_card(QStringLiteral("p2"));
    const std::size_t before = app_->store().data.conversations.size();
    // The key "new-card" stands in place of a conversation's id and asks for one to be created;
    // the form is told from an edited card by it.
    window_.save_card(QStringLiteral("new-card"), QStringLiteral("  "), QString());
    EXPECT_EQ(app_->store().data.conversations.size(), before);
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor::new_card("p2"));
    window_.save_card(QStringLiteral("new-card"), QStringLiteral("Write tests"), QString());
    EXPECT_EQ(app_->store().data.conversations.size(), before + 1);
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor{});
    // The created conversation is noted as fresh, and nothing before this point in the test has
    // added another.
    EXPECT_EQ(app_->workspace().fresh_ids().size(), 1u);

    // Saving a conversation's details leaves an editor open on another card.
    window_.edit_card(QStringLiteral("c2"));
    // Saves c1 while the editor is on c2, so closing the editor has to depend on which card was
    // saved.
    window_.save_details(QStringLiteral("c1"), QStringLiteral("Plan"), QString());
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor::editing("c2"));
    EXPECT_EQ(app_->store().find_conversation("c1")->title, "Plan");

    // Details are saved onto the conversation they name, whichever is selected; a name of no
    // conversation (the new-card form's key among them) saves nothing.
    window_.select_conversation(QStringLiteral("c2"));
    // Remembered because c2 is now the selected one: a handler that wrote to the selection instead
    // of the given id would change it.
    const std::string c2_title = app_->store().find_conversation("c2")->title;
    window_.save_details(QStringLiteral("c1"), QStringLiteral("Plan A"), QStringLiteral("For A"));
    EXPECT_EQ(app_->store().find_conversation("c1")->title, "Plan A");
    EXPECT_EQ(app_->store().find_conversation("c1")->description, "For A");
    EXPECT_EQ(app_->store().find_conversation("c2")->title, c2_title);
    window_.start_new_card(QStringLiteral("p2"));
    const std::size_t count = app_->store().data.conversations.size();
    // Stray keys must leave both the list and the open form as they were. The form's own key is
    // among them, since creating a card belongs to save_card alone.
    for (const QString& unknown : {QStringLiteral("new-card"), QStringLiteral("gone"), QString()})
        window_.save_details(unknown, QStringLiteral("Stray"), QString());
    EXPECT_EQ(app_->store().data.conversations.size(), count);
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor::new_card("p2"));
    // Closes the form left open above, so that the last check on the editor starts from none.
    window_.refresh_board();

    // The translated default title is stored as the English one.
    i18n::set_current_language("es");
    // The title is trimmed before it is compared with the default in the current language. Keeping
    // the English form in the store lets the title follow a later change of language.
    window_.save_card(QStringLiteral("c2"), QStringLiteral(" Nueva conversación "), QString());
    EXPECT_EQ(app_->store().find_conversation("c2")->title, "New conversation");
    EXPECT_EQ(app_->workspace().board_editor(), BoardEditor{});
}

}  // namespace
}  // namespace orilo::app

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

namespace orilo::app {
namespace {

TEST_F(AppTest, ThePaneFillsTheComposerOncePerOpenedConversation) {
    AppData data;
    data.projects = {{"general", "General", 1, true}};
    data.conversations = {conversation("c1", "general", "One", 10),
                          conversation("c2", "general", "Two", 20),
                          conversation("c3", "general", "No folder", 30)};
    data.conversations[0].workdir = dir_.string();
    data.conversations[0].description = "  Fix the build  ";
    data.conversations[1].workdir = dir_.string();
    data.conversations[2].description = "Not shown";
    data.settings.selected_conversation = "c1";
    // Attached before the start, because the first request to fill the composer comes while the
    // controller is being created.
    QSignalSpy composer(&window_, &ui::MainWindow::set_composer_text_requested);
    start(std::move(data));
    ASSERT_EQ(composer.count(), 1);
    // The description is offered without its surrounding blanks.
    EXPECT_EQ(composer[0][0].toString(), QStringLiteral("Fix the build"));

    // Refreshing the same conversation again must not ask for another fill, or it would overwrite
    // what the user has typed since.
    app_->workspace().refresh_pane(true);
    app_->workspace().refresh_pane(true);
    EXPECT_EQ(composer.count(), 1);

    window_.select_conversation(QStringLiteral("c2"));
    ASSERT_EQ(composer.count(), 2);
    EXPECT_EQ(composer[1][0].toString(), QString());  // no description: emptied
    // Coming back counts as a new opening, so c1's description is offered again rather than just
    // once in the whole run.
    window_.select_conversation(QStringLiteral("c1"));
    ASSERT_EQ(composer.count(), 3);
    EXPECT_EQ(composer[2][0].toString(), QStringLiteral("Fix the build"));

    // Without a working folder the composer is not on screen and keeps its text.
    window_.select_conversation(QStringLiteral("c3"));
    EXPECT_EQ(composer.count(), 3);
    EXPECT_FALSE(window_.selected_has_workdir());

    // No selection: no rows, the header keeps its last values.
    app_->store().data.settings.selected_conversation.reset();
    // The refresh clears the id and the rows but leaves the title, so "No folder" is still c3's
    // from the step before.
    app_->workspace().refresh_pane(true);
    EXPECT_EQ(window_.selected_id(), QString());
    EXPECT_EQ(window_.selected_title(), QStringLiteral("No folder"));
    EXPECT_EQ(window_.items()->rowCount(), 0);
}

TEST_F(AppTest, CopiedTextStaysOnTheClipboard) {
    start();
    window_.copy_text(QStringLiteral("copied words"));
    // Lets queued work run first, so the check covers text that lasts beyond the call which copied
    // it.
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied words"));
}

TEST_F(AppTest, ResultsPostedDuringStartUpAreDelivered) {
    start();
    // A start-up check may answer before the event loop starts.
    int ran = 0;
    // Posting from another thread and joining it makes sure the task is queued before events are
    // processed, so the test depends on no timing.
    std::thread worker([&] { app_->poster().post([&] { ++ran; }); });
    worker.join();
    QCoreApplication::processEvents();
    // The controller's poster takes posts as soon as start() has returned, unlike the fresh one in
    // the next test, which drops them until it is told that the loop runs.
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadPoster, RunsPostsOnlyWhileTheLoopRuns) {
    QtMainThreadPoster poster;
    int ran = 0;
    poster.post([&] { ++ran; });  // before the loop: dropped
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 0);

    // Opens the poster to new posts. The one dropped earlier is not kept for later: ran reaches 1
    // here, not 2.
    poster.set_loop_running(true);
    std::thread worker([&] { poster.post([&] { ++ran; }); });
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);

    // Queued, but the loop ended before it was reached.
    poster.post([&] { ++ran; });
    // Being accepted is not enough: the flag is looked at again when the task's turn comes, so
    // work queued before the loop ended does not run after it.
    poster.set_loop_running(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}

// Whatever the sidebar's or the welcome pane's button passes, the project the new conversation
// is filed under opens, so the selected row is seen in the sidebar.
TEST_F(AppTest, ANewConversationOpensTheProjectItIsFiledUnder) {
    AppData data;
    // Both projects start closed, so any that is open at the check was opened by the new
    // conversation.
    data.projects = {{"general", "General", 1, false}, {"p2", "Work", 2, false}};
    data.settings.language = "en";
    start(std::move(data));
    // Pairs what the button passes with where the conversation ends up: an empty or unknown id
    // falls back to "general", a known one is kept.
    const std::pair<QString, std::string> cases[] = {{QString(), "general"},
                                                     {QStringLiteral("no-such-project"), "general"},
                                                     {QStringLiteral("general"), "general"},
                                                     {QStringLiteral("p2"), "p2"}};
    const int selected_role = conversation_roles().index_of("selected");
    for (const auto& [asked, filed] : cases) {
        // The cases share one controller, so a project opened in an earlier round is closed again;
        // toggling only when it is expanded avoids opening the other.
        for (const char* id : {"general", "p2"}) {
            if (app_->store().find_project(id)->expanded)
                window_.toggle_project(QString::fromUtf8(id));
        }
        window_.new_conversation(asked);
        // The new conversation becomes the selected one, which is how the test learns its id.
        const std::string selected = *app_->store().data.settings.selected_conversation;
        EXPECT_EQ(app_->store().find_conversation(selected)->project_id, filed);
        EXPECT_TRUE(app_->store().find_project(filed)->expanded) << asked.toStdString();
        // Counts the selected rows over the whole sidebar. Zero would mean that the row is hidden
        // in a closed project, two that the former selection kept its mark.
        int shown = 0;
        for (int row = 0; row < sidebar().count(); ++row)
            shown += sidebar().row(row)[selected_role].toBool() ? 1 : 0;
        EXPECT_EQ(shown, 1) << asked.toStdString();
    }
}

}  // namespace
}  // namespace orilo::app
