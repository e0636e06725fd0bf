/*
 * Exercises the workspace operations on projects, conversations and working folders against a
 * running app, comparing the store in memory, the saved state and what the sidebar and window
 * show. Each test starts the app, on the sample data or a changed copy of it, and then calls
 * app().workspace(). Removing a project or conversation takes two steps: its rows are marked
 * "leaving" at once and the store changes later, so a test checks the mark first and then waits
 * for the store. The working-folder tests act on the selected conversation, c1 at the start.
 */
#include <sys/stat.h>

#include <fstream>

#include "app_fixture.h"

namespace orilo::app {
namespace {

using testing::AppFixture;
using Kind = view::ConversationRow::Kind;

// The sample holds two projects, general and p2, and three conversations: c2 and the archived c3
// belong to p2, c1 does not and is selected at the start.
class Projects : public AppFixture {};

TEST_F(Projects, DeletingGeneralDoesNothing) {
    start();
    app().workspace().delete_project("general", true);
    EXPECT_FALSE(sidebar_value(Kind::ProjectHeader, "general", "leaving").toBool());
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c1", "leaving").toBool());
    // Other deletions reach the store only after a fade; without this wait the two checks below
    // would pass even if one were still to come.
    QTest::qWait(300);
    EXPECT_NE(store().find_project("general"), nullptr);
    EXPECT_NE(store().find_conversation("c1"), nullptr);
}

TEST_F(Projects, DeletingAProjectWithItsConversationsFadesThemAllFirst) {
    AppData data = sample();
    // Opens the archived section, so that c3 has a row that can carry the mark.
    data.settings.archived_expanded = true;
    start(std::move(data));
    app().workspace().delete_project("p2", true);
    EXPECT_TRUE(sidebar_value(Kind::ProjectHeader, "p2", "leaving").toBool());
    EXPECT_TRUE(sidebar_value(Kind::Conversation, "c2", "leaving").toBool());
    EXPECT_TRUE(sidebar_value(Kind::Archived, "c3", "leaving").toBool());
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c1", "leaving").toBool());
    EXPECT_NE(store().find_project("p2"), nullptr);

    ASSERT_TRUE(wait_for([&] { return store().find_project("p2") == nullptr; }));
    EXPECT_EQ(store().find_conversation("c2"), nullptr);
    EXPECT_EQ(store().find_conversation("c3"), nullptr);
    EXPECT_EQ(saved_state().conversations.size(), 1u);
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c1", "leaving").toBool());
}

TEST_F(Projects, DeletingAProjectAloneMovesItsConversationsToGeneral) {
    start();
    app().workspace().delete_project("p2", false);
    EXPECT_TRUE(sidebar_value(Kind::ProjectHeader, "p2", "leaving").toBool());
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c2", "leaving").toBool());
    ASSERT_TRUE(wait_for([&] { return store().find_project("p2") == nullptr; }));
    EXPECT_EQ(conversation("c2").project_id, "general");
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c2", "leaving").toBool());
}

TEST_F(Projects, ASecondDeleteDuringTheFadeIsIgnored) {
    start();
    app().workspace().delete_project("p2", false);
    app().workspace().delete_project("p2", true);  // the other button, pressed while the menu fades
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c2", "leaving").toBool());
    ASSERT_TRUE(wait_for([&] { return store().find_project("p2") == nullptr; }));
    // Were the second call queued, its deletion of c2 and c3 would come after the first; the wait
    // gives it time to show.
    QTest::qWait(300);
    EXPECT_EQ(conversation("c2").project_id, "general");
    EXPECT_EQ(conversation("c3").project_id, "general");
    EXPECT_FALSE(sidebar_value(Kind::Conversation, "c2", "leaving").toBool());
    EXPECT_EQ(saved_state().conversations.size(), 3u);
}

TEST_F(Projects, CreatedProjectsAndConversationsAreFreshForAMoment) {
    start();
    app().workspace().create_project("  Side  ");
    const Project& created = store().data.projects.back();
    EXPECT_EQ(created.name, "Side");
    EXPECT_TRUE(sidebar_value(Kind::ProjectHeader, created.id, "fresh").toBool());
    EXPECT_EQ(saved_state().projects.size(), 3u);
    // Unlike new_conversation() below, create_project() leaves the selection where it was.
    EXPECT_EQ(store().data.settings.selected_conversation, "c1");

    // Closed beforehand, so that finding it open afterwards proves new_conversation() opened it.
    store().find_project("p2")->expanded = false;
    app().workspace().new_conversation("p2");
    const std::string id = store().data.settings.selected_conversation.value();
    EXPECT_NE(id, "c1");
    EXPECT_EQ(conversation(id).title, "New conversation");
    EXPECT_FALSE(conversation(id).title_set);
    EXPECT_TRUE(store().find_project("p2")->expanded);
    EXPECT_TRUE(sidebar_value(Kind::Conversation, id, "fresh").toBool());
    EXPECT_EQ(window_.selected_id().toStdString(), id);
    ASSERT_TRUE(wait_for([&] { return !sidebar_value(Kind::Conversation, id, "fresh").toBool(); }));
}

TEST_F(Projects, ArchivingKeepsTheSelectionDeletingClearsIt) {
    start();
    // No turn has run here, so the transcript file is written by hand; otherwise the check that
    // deleting removes it would prove nothing.
    std::ofstream(data_dir / "transcripts/c1.json") << "[]";
    app().workspace().remove_conversation("c1", false);
    EXPECT_TRUE(sidebar_value(Kind::Conversation, "c1", "leaving").toBool());
    ASSERT_TRUE(wait_for([&] { return conversation("c1").archived; }));
    EXPECT_EQ(store().data.settings.selected_conversation, "c1");
    EXPECT_TRUE(saved_state().conversations[0].archived);

    // Restoring has no fade to wait for: the flag is already down on return.
    app().workspace().restore_conversation("c1");
    EXPECT_FALSE(conversation("c1").archived);

    app().workspace().remove_conversation("c1", true);
    ASSERT_TRUE(wait_for([&] { return store().find_conversation("c1") == nullptr; }));
    EXPECT_EQ(store().data.settings.selected_conversation, std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(data_dir / "transcripts/c1.json"));
    EXPECT_EQ(window_.selected_id(), QString());
}

TEST_F(Projects, RenamingToTheTranslatedDefaultStoresTheEnglishOne) {
    AppData data = sample();
    data.settings.language = "es";
    data.conversations[1].title_set = false;
    start(std::move(data));
    // After trimming, the name equals the Spanish wording of the default title. The store keeps
    // the English wording and the sidebar translates it, so what is stored does not depend on the
    // language.
    app().workspace().rename_conversation("c2", " Nueva conversación ");
    EXPECT_EQ(conversation("c2").title, "New conversation");
    EXPECT_TRUE(conversation("c2").title_set);
    EXPECT_EQ(sidebar_value(Kind::Conversation, "c2", "title").toString(),
              QString::fromUtf8("Nueva conversación"));

    app().workspace().rename_conversation("c2", "   ");
    EXPECT_EQ(conversation("c2").title, "New conversation");
    app().workspace().rename_conversation("c1", "Plan");
    EXPECT_EQ(window_.selected_title(), QStringLiteral("Plan"));
}

TEST_F(Projects, ViewAndMode) {
    start();
    // The usage view is shown but not remembered: the saved setting stays Classic, while Kanban
    // below is saved.
    app().workspace().set_view(ui::View::Usage);
    EXPECT_EQ(window_.view(), 2);
    EXPECT_EQ(saved_state().settings.view, View::Classic);
    app().workspace().set_view(ui::View::Kanban);
    EXPECT_EQ(saved_state().settings.view, View::Kanban);
    app().workspace().select_conversation("c2");
    EXPECT_EQ(window_.view(), 0);
    app().workspace().set_mode(Mode::Edits);
    EXPECT_EQ(conversation("c2").mode, Mode::Edits);
    EXPECT_EQ(window_.selected_mode(), 1);
}

class WorkingFolder : public AppFixture {};

TEST_F(WorkingFolder, ATypedFolderIsStoredCanonically) {
    start();
    const std::filesystem::path real = temp.folder("real");
    temp.link("linked", real);
    // Two steps lie between the typed text and the stored one: the blanks around it are cut, then
    // the link is resolved, so linked is stored as real.
    app().workspace().set_workdir("  " + (temp / "linked").string() + " ");
    EXPECT_EQ(conversation("c1").workdir, real.string());
    EXPECT_EQ(saved_state().conversations[0].workdir, real.string());
    EXPECT_TRUE(window_.selected_has_workdir());
    EXPECT_EQ(window_.workdir_error(), QString());
}

TEST_F(WorkingFolder, WhatIsNoFolderShowsAnUntranslatedMessage) {
    AppData data = sample();
    data.settings.language = "es";
    start(std::move(data));
    // The path exists but is a file, so being there is not enough to be accepted.
    const std::filesystem::path file = temp.file("notes.txt");
    app().workspace().set_workdir(" " + file.string() + "\t");
    EXPECT_EQ(window_.workdir_error().toStdString(),
              file.string() + " is not a folder on this computer.");
    EXPECT_EQ(conversation("c1").workdir, std::nullopt);

    app().workspace().set_workdir("   ");
    EXPECT_FALSE(window_.workdir_error().isEmpty());
    app().workspace().select_conversation("c2");
    EXPECT_EQ(window_.workdir_error(), QString());
}

TEST_F(WorkingFolder, WithoutASelectionNothingIsStored) {
    AppData data = sample();
    data.settings.selected_conversation.reset();
    start(std::move(data));
    app().workspace().set_workdir(temp.path().string());
    for (const Conversation& c : store().data.conversations)
        EXPECT_EQ(c.workdir, std::nullopt);
}

TEST_F(WorkingFolder, TheDialogsAnswerIsDroppedAfterASwitch) {
    start();
    const std::string folder = temp.folder("chosen").string();
    app().workspace().select_conversation("c2");
    // The answer names the conversation it was asked for. With c2 now selected it fits neither: c1
    // is no longer in view and c2 never asked.
    app().workspace().apply_chosen_folder("c1", folder);
    EXPECT_EQ(conversation("c1").workdir, std::nullopt);
    EXPECT_EQ(conversation("c2").workdir, std::nullopt);

    // A folder set while the dialog was open wins over the dialog's answer.
    conversation("c2").workdir = "/kept";
    app().workspace().apply_chosen_folder("c2", folder);
    EXPECT_EQ(conversation("c2").workdir, "/kept");

    app().workspace().select_conversation("c1");
    app().workspace().apply_chosen_folder("c1", folder);
    EXPECT_EQ(conversation("c1").workdir, folder);
}

TEST_F(WorkingFolder, APickedFolderIsTakenExactly) {
    start();
    // A trailing blank is a legal part of a folder name. Both folders exist, so trimming here
    // would pick a valid but wrong one, and only the comparison of paths would tell.
    const std::filesystem::path picked = temp.folder("work ");
    temp.folder("work");  // what trimming would make of it
    app().workspace().apply_chosen_folder("c1", picked.string());
    EXPECT_EQ(conversation("c1").workdir, picked.string());
    EXPECT_EQ(saved_state().conversations[0].workdir, picked.string());
}

TEST_F(WorkingFolder, NoDialogAtAllIsNotedUnderTheInput) {
    start();
    app().workspace().note_no_folder_dialog("c1");
    EXPECT_EQ(window_.workdir_error().toStdString(),
              "No folder dialog could be opened. Type the folder's path above.");
    EXPECT_EQ(conversation("c1").workdir, std::nullopt);

    app().workspace().select_conversation("c2");
    app().workspace().note_no_folder_dialog("c1");  // the user has gone on meanwhile
    EXPECT_EQ(window_.workdir_error(), QString());

    // This message is translated, unlike the one for a path that is no folder.
    app().preferences().set_language("es");
    app().workspace().note_no_folder_dialog("c2");
    EXPECT_EQ(window_.workdir_error().toStdString(),
              "No se pudo abrir ningún diálogo de carpetas. Escribe arriba la ruta de la carpeta.");
}

// No session bus (see qt_environment.cpp), so the dialog is zenity: ours, on PATH.
TEST_F(WorkingFolder, TheDialogFallsBackToZenity) {
    const std::filesystem::path chosen = temp.folder("picked");
    // The script writes its arguments one to a line into zenity.args beside itself ($0 is its own
    // path) and then prints the chosen folder, as zenity does. The arguments are written first, so
    // the file is complete once the answer has arrived.
    const std::filesystem::path zenity =
        temp.file("bin/zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\necho '" +
                                    chosen.string() + "'\n");
    ::chmod(zenity.c_str(), 0755);
    // Kept to be put back before the first ASSERT: a failing ASSERT returns from the test, and a
    // changed PATH would stay for the tests after it.
    const std::string path_before = ::getenv("PATH");
    ::setenv("PATH", ((temp / "bin").string() + ":" + path_before).c_str(), 1);
    AppData data = sample();
    // c1 has no folder of its own, so the dialog is expected to open at c2's.
    data.conversations[1].workdir = temp.folder("recent").string();
    start(std::move(data));
    app().poster().set_loop_running(true);

    app().workspace().choose_folder();
    const bool chosen_in_time = wait_for([&] { return conversation("c1").workdir.has_value(); });
    app().poster().set_loop_running(false);
    ::setenv("PATH", path_before.c_str(), 1);
    ASSERT_TRUE(chosen_in_time);
    EXPECT_EQ(conversation("c1").workdir, chosen.string());
    std::ifstream args(temp / "bin/zenity.args");
    std::string all((std::istreambuf_iterator<char>(args)), {});
    EXPECT_EQ(all, "--file-selection\n--directory\n--title=Choose a working folder\n--filename=" +
                       (temp / "recent").string() + "/\n");
}

}  // namespace
}  // namespace orilo::app
