/*
 * Checks what a conversation's turn does from the message to its end, with recorded sessions
 * instead of a client process. start_turns() gives c1 a folder and a client file, send_message()
 * makes the recorder add a session, feed() hands agent events directly to the turn controller, and
 * session().take() reads the commands sent back. The outcome is then compared in the transcript in
 * memory, in its saved file, in the conversation's column and mode and in the window. Events given
 * to feed() are handled before it returns, while those posted through a session's sink arrive
 * later and have to be waited for.
 */
#include <fstream>

#include "app_fixture.h"
#include "conversation/tool_texts.h"
#include "recording_spawner.h"
#include "support/file_size_limit.h"

namespace orilo::app {
namespace {

using nlohmann::json;
using testing::RecordedSession;
using E = acp::AgentEvent;
using U = acp::SessionUpdate;
using Strings = std::vector<std::string>;

// "c1" has a working folder and a located client; its commands go to a recording spawner.
class Turns : public testing::AppFixture {
  protected:
    void start_turns(AppData data) {
        workdir = temp.folder("work").string();
        temp.folder("work/src");
        temp.folder("outside");
        // Lies inside the working folder by name but leads to its sibling, so that work/out/x.c is
        // really outside/x.c.
        temp.link("work/out", temp / "outside");
        // The file has to exist for a session to be asked for; the recorder then starts no process
        // from it.
        const std::filesystem::path client = temp.file("bin/orilo", "#!/bin/sh\nexit 0\n");
        data.conversations[0].workdir = workdir;
        data.settings.orilo_binary = client.string();
        App::Options options;
        options.spawner = recorder.spawner();
        start(std::move(data), std::move(options));
    }
    void start_turns() { start_turns(sample()); }

    // Skips the session's sink, so a check may follow directly, without a wait.
    void feed(auto event, std::string_view id = "c1") {
        app().turns().on_agent_event(id, E{std::move(event)});
    }
    void update(auto value, std::string_view id = "c1") {
        feed(E::Update{U{std::move(value)}}, id);
    }
    // request_id is JSON because the number 7 and the string "7" are different ids. The event
    // takes it before the input, the other way round from here, and as both are json a swap would
    // still compile. The two options come back in every recorded answer.
    void permission(std::string call, std::string title, json input, json request_id) {
        feed(E::PermissionRequested{std::move(call), std::move(title), request_id, std::move(input),
                                    json::array({"allow", "reject"})});
    }

    RecordedSession& session() { return recorder.last(); }
    // The transcript for id must already be loaded.
    const std::vector<Item>& items(std::string_view id = "c1") {
        return app().transcripts().find(id)->second.items;
    }
    // Reads the file afresh on each call; one that cannot be read counts as having no items.
    std::vector<Item> saved_items(std::string_view id = "c1") {
        return read_transcript(data_dir / "transcripts" / (std::string(id) + ".json"))
            .value_or(Transcript{})
            .items;
    }
    template <typename T>
    const T& item(std::size_t index, std::string_view id = "c1") {
        // A bad index or another kind of item throws, which GoogleTest reports as a failure of the
        // test, so no null pointer is used.
        const T* got = items(id).at(index).get_if<T>();
        if (!got)
            throw std::runtime_error("item " + std::to_string(index) + " is another kind");
        return *got;
    }
    std::vector<std::string> notices(std::string_view id = "c1") {
        std::vector<std::string> out;
        for (const Item& i : items(id)) {
            if (const auto* notice = i.get_if<NoticeItem>())
                out.push_back(std::string(to_string(notice->level)) + ": " + notice->text);
        }
        return out;
    }
    bool running(std::string_view id = "c1") { return app().turns().running_ids().contains(id); }

    std::string workdir;
    testing::RecordingSpawner recorder;
};

TEST_F(Turns, SendingStartsASessionAndPrompts) {
    start_turns();
    app().turns().send_message("  hello  \n");
    ASSERT_EQ(recorder.sessions.size(), 1u);
    EXPECT_EQ(session().start.workdir, workdir);
    EXPECT_EQ(session().start.resume_session_id, std::nullopt);
    EXPECT_EQ(session().start.log_path, data_dir / "logs" / "orilo-acp.log");
    // Only the end of the message is trimmed, so the two leading blanks follow the one that
    // describe() puts after "prompt". The title is trimmed on both sides.
    EXPECT_EQ(session().take(), Strings{"prompt   hello"});
    EXPECT_EQ(item<UserItem>(0).text, "  hello");
    EXPECT_TRUE(running());
    EXPECT_TRUE(window_.selected_running());
    EXPECT_EQ(conversation("c1").column, Column::InProgress);
    EXPECT_EQ(conversation("c1").title, "hello");
    // Saved on send.
    EXPECT_EQ(saved_items().size(), 1u);
    EXPECT_EQ(saved_state().conversations[0].column, Column::InProgress);

    // The session's id is saved as soon as it is known, for a later client to resume.
    feed(E::SessionStarted{"sess-9", false, false});
    EXPECT_EQ(conversation("c1").acp_session_id, "sess-9");
    EXPECT_EQ(saved_state().conversations[0].acp_session_id, "sess-9");
}

// The notices that saving fails and works again come after the operation that saved: the
// pane's rows stay in step with the transcript through a turn on a disk that refuses it.
TEST_F(Turns, SaveNoticesKeepThePaneInStep) {
    start_turns();
    ui::ListModel& rows = *static_cast<ui::ListModel*>(window_.items());
    // Compares row by row, so a missing, extra or swapped row shows.
    const auto in_step = [&] {
        const int text = item_roles().index_of("text");
        std::vector<std::string> shown;
        for (int i = 0; i < rows.count(); ++i)
            shown.push_back(rows.row(i)[text].toString().toStdString());
        std::vector<std::string> held;
        for (const Item& item : items()) {
            std::visit(
                [&](const auto& v) {
                    // Kinds of items without a text member count as "", which is also what their
                    // rows must show for the text role.
                    if constexpr (requires { v.text; })
                        held.push_back(v.text);
                    else
                        held.push_back("");
                },
                item.value);
        }
        return shown == held;
    };
    const std::string told =
        "error: Could not save: File too large. Your changes are kept while the program is "
        "open and saved again at the next change.";
    {
        // Saving fails while this object lives; the end of the block lifts the limit, and the next
        // save works.
        testing_support::FileSizeLimit full(16);
        app().turns().send_message("first");
        update(U::MessageChunk{"one"});
        feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
        // The notice is posted after the operation that saved, so it has to be waited for. Both
        // the message and the turn's end try to save, yet the failure is told once.
        ASSERT_TRUE(wait_for([&] { return notices().size() == 1; }));
        EXPECT_EQ(notices(), Strings{told});
        EXPECT_TRUE(in_step());
    }
    app().turns().send_message("second");
    update(U::MessageChunk{"two"});
    // This notice arrives in mid-turn, between two chunks, where a row added out of step would
    // shift those after it.
    ASSERT_TRUE(wait_for([&] { return notices().size() == 2; }));
    update(U::MessageChunk{" more"});
    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    EXPECT_EQ(notices(), (Strings{told, "info: Saved again: nothing was lost."}));
    EXPECT_TRUE(in_step());
    EXPECT_EQ(saved_items(), items());
}

TEST_F(Turns, MessagesThatAreDropped) {
    AppData data = sample();
    data.conversations[1].workdir.reset();
    start_turns(std::move(data));
    app().turns().send_message(" \n\t ");
    EXPECT_TRUE(recorder.sessions.empty());
    EXPECT_TRUE(items().empty());

    app().workspace().select_conversation("c2");  // no working folder
    app().turns().send_message("hello");
    EXPECT_TRUE(recorder.sessions.empty());
    EXPECT_TRUE(items("c2").empty());

    store().data.settings.selected_conversation.reset();
    app().turns().send_message("hello");
    EXPECT_TRUE(recorder.sessions.empty());

    app().workspace().select_conversation("c1");
    app().turns().send_message("first");
    app().turns().send_message("second");  // the turn still runs
    EXPECT_EQ(session().take(), Strings{"prompt first"});
    EXPECT_EQ(items().size(), 1u);
}

TEST_F(Turns, TheTitleComesFromTheMessageOnlyWhileItIsTheDefault) {
    AppData data = sample();
    data.conversations.push_back(
        testing::make_conversation("c4", "general", "New conversation", 30));
    // c4 has the default wording, but as a chosen title; c5 differs from the default by its last
    // blank, and c2 has a title of its own. None of the three may be renamed by a message.
    data.conversations.back().title_set = true;
    data.conversations.push_back(
        testing::make_conversation("c5", "general", "New conversation ", 31));
    // Without a folder their messages would be dropped and the titles would stay for the wrong
    // reason. Index 0 is left to start_turns().
    for (std::size_t i = 1; i < data.conversations.size(); ++i)
        data.conversations[i].workdir = temp.folder("w").string();
    start_turns(std::move(data));
    // The first line with words in it gives the title, trimmed: the empty line and the indent go,
    // and so does "and more".
    app().turns().send_message("\n  Fix the parser\nand more");
    EXPECT_EQ(conversation("c1").title, "Fix the parser");
    for (const char* id : {"c4", "c5", "c2"}) {
        const std::string before = conversation(id).title;
        app().workspace().select_conversation(id);
        app().turns().send_message("Something else");
        EXPECT_EQ(conversation(id).title, before) << id;
    }
}

TEST_F(Turns, ColumnsMoveWithTheTurnAndAreMarkedForAMoment) {
    AppData data = sample();
    data.conversations[0].column = Column::Done;
    start_turns(std::move(data));
    app().turns().send_message("go");
    EXPECT_EQ(conversation("c1").column, Column::InProgress);
    update(U::AssistantDelta{"Done.", false});
    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    EXPECT_FALSE(running());
    EXPECT_EQ(conversation("c1").column, Column::InReview);
    EXPECT_TRUE(app().turns().just_moved_ids().contains("c1"));
    EXPECT_TRUE(notices().empty());
    // Besides showing that the mark goes by itself, this keeps it from being mistaken for a new
    // one below.
    ASSERT_TRUE(wait_for([&] { return !app().turns().just_moved_ids().contains("c1"); }));

    // Already In review: no move, no mark.
    app().turns().send_message("again");
    // Sending has just moved it to In progress, so the column is set by hand during the turn for
    // its end to find.
    conversation("c1").column = Column::InReview;
    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    EXPECT_FALSE(app().turns().just_moved_ids().contains("c1"));

    // Cancelled: moved, with a notice, but not marked.
    app().turns().send_message("once more");
    feed(E::TurnEnded{{acp::TurnOutcome::Cancelled{}}});
    EXPECT_EQ(conversation("c1").column, Column::InReview);
    EXPECT_FALSE(app().turns().just_moved_ids().contains("c1"));
    EXPECT_EQ(notices(), Strings{"info: Stopped."});
}

TEST_F(Turns, TheTranscriptIsSavedAtTheTurnsStepsButNotOnStreamedUpdates) {
    start_turns();
    app().turns().send_message("hi");
    update(U::AssistantDelta{"Think", true});
    update(U::AssistantDelta{"Hello", false});
    update(U::ToolCall{"t1", "read", json{{"path", "a.txt"}}});
    // The transcript has four items by now, the message, the thought, the answer and the tool, but
    // only the message is on disk.
    EXPECT_EQ(saved_items().size(), 1u);

    permission("t2", "bash", json{{"command", "ls"}}, 7);
    EXPECT_EQ(saved_items().size(), 5u);
    // The request stands between, so this text starts a sixth item instead of joining "Hello". It
    // reaches the disk with the answer to the request.
    update(U::AssistantDelta{" there", false});
    EXPECT_EQ(saved_items().size(), 5u);

    app().turns().answer_permission("7", ui::PermissionChoice::Allow);
    EXPECT_EQ(session().take(), (Strings{"prompt hi", "answer allow 7 [\"allow\",\"reject\"]"}));
    EXPECT_EQ(saved_items().size(), 6u);

    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    const std::vector<Item> saved = saved_items();
    ASSERT_EQ(saved.size(), 6u);
    // No output or end came for the tool; the completed turn closes it as done.
    EXPECT_EQ(saved[3].get_if<ToolItem>()->status, ToolStatus::Done);
    EXPECT_EQ(saved[4].get_if<ApprovalItem>()->state, ApprovalState::Allowed);
    EXPECT_EQ(saved[5].get_if<AssistantItem>()->text, " there");
}

TEST_F(Turns, AutoAllowedRequestsAreAnsweredAtOnce) {
    AppData data = sample();
    data.conversations[0].mode = Mode::Edits;
    start_turns(std::move(data));
    app().turns().send_message("edit things");
    session().take();

    update(U::ToolCall{"t1", "edit", json{{"file_path", "src/main.c"}}});
    permission("t1", "", json{{"file_path", "src/main.c"}}, 1);   // tool name from the tool item
    permission("t2", "edit", json{{"file_path", "out/x.c"}}, 2);  // a link that leads out
    permission("t3", "edit", json{{"file_path", "/etc/hosts"}}, 3);
    permission("t4", "bash", json{{"command", "make"}}, 4);
    // Only request 1 is answered: 2 and 3 lead out of the folder and 4 is no edit, so three stay
    // pending.
    EXPECT_EQ(session().take(), Strings{"answer allow 1 [\"allow\",\"reject\"]"});
    EXPECT_EQ(item<ApprovalItem>(2).tool, "edit");
    EXPECT_EQ(item<ApprovalItem>(2).state, ApprovalState::AutoAllowed);
    // An allowed request does not finish its tool, which goes on running.
    EXPECT_EQ(item<ToolItem>(1).status, ToolStatus::Running);
    EXPECT_EQ(app().turns().agents().at("c1").pending.size(), 3u);

    app().workspace().set_mode(Mode::Auto);
    // Changing the mode answers nothing that already waits. Request 5 is allowed under the new
    // mode, but 6 asks for escalation and waits with 2, 3 and 4, which makes four.
    permission("t5", "bash", json{{"command", "make"}}, 5);
    permission("t6", "bash", json{{"sandbox_permissions", "require_escalated"}}, 6);
    EXPECT_EQ(session().take(), Strings{"answer allow 5 [\"allow\",\"reject\"]"});
    EXPECT_EQ(app().turns().agents().at("c1").pending.size(), 4u);
}

TEST_F(Turns, AllowAllSwitchesToAutoOnlyWhenItAnswersARequest) {
    start_turns();
    app().turns().send_message("go");
    session().take();
    // No request has this id, so the mode must stay: code that switched first and looked up the
    // request later would fail here.
    app().turns().answer_permission("gone", ui::PermissionChoice::AllowAll);
    EXPECT_EQ(conversation("c1").mode, Mode::Ask);
    EXPECT_EQ(saved_state().conversations[0].mode, Mode::Ask);
    EXPECT_TRUE(session().take().empty());

    // Stop answers the prompt: an Allow all that still reaches it finds nothing waiting.
    permission("t0", "bash", json::object(), 10);
    app().turns().stop_turn();
    session().take();
    app().turns().answer_permission("10", ui::PermissionChoice::AllowAll);
    EXPECT_EQ(conversation("c1").mode, Mode::Ask);
    EXPECT_EQ(saved_state().conversations[0].mode, Mode::Ask);
    EXPECT_EQ(item<ApprovalItem>(1).state, ApprovalState::Expired);
    EXPECT_TRUE(session().take().empty());
    feed(E::TurnEnded{{acp::TurnOutcome::Cancelled{}}});

    app().turns().send_message("again");
    session().take();
    permission("t1", "bash", json::object(), 11);
    permission("t2", "bash", json::object(), 12);
    app().turns().answer_permission("11", ui::PermissionChoice::AllowAll);
    // Request 12 still waits, as Allow all answers only the one it is given. A choice outside the
    // known values counts as a denial, not as permission.
    app().turns().answer_permission("12", static_cast<ui::PermissionChoice::Value>(5));
    EXPECT_EQ(session().take(), (Strings{"answer allow 11 [\"allow\",\"reject\"]",
                                         "answer reject 12 [\"allow\",\"reject\"]"}));
    // The stop left a notice at index 2 and "again" is at 3, so the two requests are 4 and 5.
    EXPECT_EQ(item<ApprovalItem>(4).state, ApprovalState::AllowedAll);
    EXPECT_EQ(item<ApprovalItem>(5).state, ApprovalState::Denied);
    EXPECT_EQ(conversation("c1").mode, Mode::Auto);
    EXPECT_EQ(window_.selected_mode(), 2);
}

TEST_F(Turns, RequestsWaitAndAreAnsweredUnderTheirOwnIds) {
    start_turns();
    app().turns().send_message("go");
    session().take();
    update(U::ToolCall{"t1", "bash", json{{"command", "echo one"}}});
    // Both requests belong to tool call t1, yet each gets its own item and detail: the request id,
    // not the call id, tells them apart.
    permission("t1", "bash", json{{"command", "echo one"}}, 5001);
    permission("t1", "bash", json{{"command", "echo two"}}, 5002);
    // A request under the id of one still waiting would be answered with it: not shown.
    permission("t9", "bash", json{{"command", "rm -rf ~"}}, 5001);
    ASSERT_EQ(items().size(), 4u);
    EXPECT_EQ(item<ApprovalItem>(2).detail, "echo one");
    EXPECT_EQ(item<ApprovalItem>(3).detail, "echo two");
    EXPECT_EQ(app().turns().agents().at("c1").pending.size(), 2u);

    app().turns().answer_permission("5001", ui::PermissionChoice::Allow);
    EXPECT_EQ(session().take(), Strings{"answer allow 5001 [\"allow\",\"reject\"]"});
    EXPECT_EQ(item<ApprovalItem>(2).state, ApprovalState::Allowed);
    EXPECT_EQ(item<ApprovalItem>(3).state, ApprovalState::Pending);
    app().turns().answer_permission("5001", ui::PermissionChoice::Allow);
    EXPECT_TRUE(session().take().empty());
    app().turns().answer_permission("5002", ui::PermissionChoice::Deny);
    EXPECT_EQ(session().take(), Strings{"answer reject 5002 [\"allow\",\"reject\"]"});
    EXPECT_EQ(item<ApprovalItem>(3).state, ApprovalState::Denied);

    // The number 7 and the string "7" are two requests; an id answered may come again.
    permission("t2", "bash", json::object(), 7);
    permission("t3", "bash", json::object(), "7");
    permission("t4", "bash", json::object(), 5001);
    // Ids are passed as JSON text, in which the string keeps its quotes: "7" with quotes is t3's
    // request, and the bare 7 is t2's.
    app().turns().answer_permission("\"7\"", ui::PermissionChoice::Allow);
    app().turns().answer_permission("5001", ui::PermissionChoice::Allow);
    app().turns().answer_permission("7", ui::PermissionChoice::Deny);
    EXPECT_EQ(session().take(), (Strings{"answer allow \"7\" [\"allow\",\"reject\"]",
                                         "answer allow 5001 [\"allow\",\"reject\"]",
                                         "answer reject 7 [\"allow\",\"reject\"]"}));
    EXPECT_EQ(item<ApprovalItem>(4).state, ApprovalState::Denied);
    EXPECT_EQ(item<ApprovalItem>(5).state, ApprovalState::Allowed);
    EXPECT_EQ(item<ApprovalItem>(6).state, ApprovalState::Allowed);
}

// The client's words in a notice lose what a terminal would act on; the direction override
// stays for the screen to mark.
TEST_F(Turns, NoticesDropTheClientsTerminalEscapesAndControls) {
    start_turns();
    app().turns().send_message("go");
    // The escape sequences go whole, not just their first character: no [1m or [0m is left. The
    // carriage return and the bell go too.
    feed(E::JobKillFailed{"j1", "\x1B[1mpermission denied\x1B[0m\r\a"});
    // The title sequence is removed with its text up to the bell, so "pwned" is gone, while the
    // tab becomes a blank.
    feed(E::ProcessExited{"\x1B]0;pwned\x07\x1B[31mpanic\x1B[0m:\tgnp\u202E.exe"});
    EXPECT_EQ(notices(), (Strings{"error: Could not stop j1: permission denied",
                                  "error: orilo code stopped: panic: gnp\u202E.exe"}));
}

TEST_F(Turns, StopCancelsWaitingRequestsThenTheTurn) {
    start_turns();
    app().turns().send_message("go");
    session().take();
    permission("t1", "bash", json::object(), 1);
    permission("t2", "bash", json::object(), 2);
    app().turns().stop_turn();
    Strings sent = session().take();
    ASSERT_EQ(sent.size(), 3u);
    // The two answers may come in either order, but the cancel has to be last, so only the first
    // two are sorted. The size check above keeps begin() + 2 in range.
    std::sort(sent.begin(), sent.begin() + 2);
    EXPECT_EQ(sent, (Strings{"answer cancelled 1 [\"allow\",\"reject\"]",
                             "answer cancelled 2 [\"allow\",\"reject\"]", "cancel"}));
    // The prompts are answered: they say so at once, not when the agent ends the turn.
    EXPECT_TRUE(running());
    EXPECT_EQ(item<ApprovalItem>(1).state, ApprovalState::Expired);
    EXPECT_EQ(item<ApprovalItem>(2).state, ApprovalState::Expired);
    EXPECT_EQ(saved_items()[2].get_if<ApprovalItem>()->state, ApprovalState::Expired);

    feed(E::TurnEnded{{acp::TurnOutcome::Cancelled{}}});
    EXPECT_EQ(item<ApprovalItem>(1).state, ApprovalState::Expired);
    EXPECT_EQ(item<ApprovalItem>(2).state, ApprovalState::Expired);
    // The turn's end finds nothing waiting and must not answer the requests again.
    EXPECT_TRUE(session().take().empty());
}

// A tool that was still running when the user stopped did not finish: it fails, with what it
// printed so far; an answered turn's running tool is done.
TEST_F(Turns, AToolRunningAtStopFailsWithItsOutput) {
    start_turns();
    // Both rounds use the same conversation and the same call id; the tool of the second must
    // become a new item rather than change the first.
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "answered");
        app().turns().send_message("build");
        update(U::ToolCall{"t1", "grep", json{{"pattern", "x"}}});
        update(U::ToolOutput{"t1", "half of it"});
        ASSERT_EQ(items().back().get_if<ToolItem>()->status, ToolStatus::Running);
        // Taken now, as the stopped turn adds a notice after the tool.
        const std::size_t tool = items().size() - 1;
        if (stopped)
            app().turns().stop_turn();
        feed(E::TurnEnded{{stopped ? acp::TurnOutcome{acp::TurnOutcome::Cancelled{}}
                                   : acp::TurnOutcome{acp::TurnOutcome::Completed{}}}});
        EXPECT_EQ(item<ToolItem>(tool).status, stopped ? ToolStatus::Failed : ToolStatus::Done);
        EXPECT_EQ(item<ToolItem>(tool).output, "half of it");
        EXPECT_EQ(saved_items().at(tool).get_if<ToolItem>()->status, item<ToolItem>(tool).status);
    }
}

TEST_F(Turns, AClientThatCannotBeFoundEndsTheTurnAtOnce) {
    start_turns();
    conversation("c1").title_set = true;
    store().data.settings.orilo_binary = (temp / "missing/orilo").string();
    app().turns().send_message("hello");
    EXPECT_TRUE(recorder.sessions.empty());
    EXPECT_FALSE(running());
    EXPECT_EQ(notices(), Strings{"error: The orilo binary set in Settings does not exist: " +
                                 (temp / "missing/orilo").string()});
    EXPECT_EQ(item<UserItem>(0).text, "hello");
    // The failed turn goes through the usual end: the message stays, the column is In review, and
    // message and notice are saved, two items.
    EXPECT_EQ(conversation("c1").column, Column::InReview);
    EXPECT_EQ(saved_items().size(), 2u);
}

TEST_F(Turns, TheClientExitingEndsOnlyARunningTurn) {
    start_turns();
    app().turns().send_message("one");
    feed(E::SessionStarted{"sess-1", false, false});
    feed(E::ProcessExited{"panic: boom"});
    EXPECT_FALSE(running());
    EXPECT_TRUE(app().turns().agents().empty());
    EXPECT_EQ(notices(), Strings{"error: orilo code stopped: panic: boom"});

    app().turns().send_message("two");
    ASSERT_EQ(recorder.sessions.size(), 2u);
    // The exit removed the agent but not the stored session id, so the new client is asked to
    // resume sess-1.
    EXPECT_EQ(session().start.resume_session_id, "sess-1");
    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    feed(E::ProcessExited{""});  // between turns: no trace
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_TRUE(app().turns().agents().empty());

    app().turns().send_message("three");
    // The silent exit still dropped the agent; the next message therefore asks for a third
    // session.
    EXPECT_EQ(recorder.sessions.size(), 3u);
    feed(E::ProcessExited{""});
    EXPECT_EQ(notices().back(), "error: orilo code stopped.");
}

TEST_F(Turns, AClientEndedForWhatItSentSaysWhyOnce) {
    start_turns();
    app().turns().send_message("one");
    feed(E::SessionStarted{"sess-1", false, false});
    // The second text is the reason the client was ended. It stands as the whole notice, in place
    // of "orilo code stopped".
    feed(E::ProcessExited{"", "orilo code sent a line that is not UTF-8 and was stopped."});
    EXPECT_FALSE(running());
    EXPECT_TRUE(app().turns().agents().empty());
    EXPECT_EQ(notices(),
              Strings{"error: orilo code sent a line that is not UTF-8 and was stopped."});

    // Between turns the end says it on its own.
    app().turns().send_message("two");
    feed(E::TurnEnded{{acp::TurnOutcome::Completed{}}});
    // The reason also takes the place of "panic", and it is shown between turns, where an exit
    // without a reason leaves no notice.
    feed(E::ProcessExited{"panic", "orilo code sent a line longer than 64 MiB and was stopped."});
    EXPECT_TRUE(app().turns().agents().empty());
    EXPECT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices().back(),
              "error: orilo code sent a line longer than 64 MiB and was stopped.");
}

TEST_F(Turns, FailedStarts) {
    start_turns();
    app().turns().send_message("one");
    feed(E::StartFailed{"Could not start orilo code: no such file", false});
    EXPECT_FALSE(running());
    EXPECT_TRUE(app().turns().agents().empty());
    EXPECT_TRUE(recorder.last().ended());
    EXPECT_EQ(notices(), Strings{"error: Could not start orilo code: no such file"});

    app().turns().send_message("two");
    // The flag marks a missing sign-in: the account state changes and a set message replaces the
    // text given here.
    feed(E::StartFailed{"ignored", true});
    EXPECT_EQ(window_.account_state(), 1);
    EXPECT_EQ(notices().back(),
              "error: You are not signed in to Orilo. Sign in, then send the message again.");
}

TEST_F(Turns, ResumeFailureIsNoted) {
    start_turns();
    app().turns().send_message("one");
    feed(E::SessionStarted{"new", false, true});
    EXPECT_EQ(notices(), Strings{"info: The earlier session could not be resumed: Orilo starts "
                                 "this one without its earlier context."});
    EXPECT_EQ(saved_items().size(), 2u);
}

TEST_F(Turns, JobsAreListedUntilTheyEndAndAFailedKillNamesThem) {
    start_turns();
    app().turns().send_message("build");
    session().take();
    update(U::ToolCall{"t1", "bash", json{{"command", "make"}}});
    update(U::JobStarted{"t1", "job-1", "make all\nand more"});
    update(U::JobStarted{"t1", "job-2", "npm test"});
    auto* jobs = static_cast<ui::ListModel*>(window_.running_commands());
    ASSERT_EQ(jobs->count(), 2);
    // The list shows the first line only, while the notice below names the job by its whole
    // command.
    EXPECT_EQ(jobs->row(0)[1].toString().toStdString(),
              conversation::first_line("make all\nand more"));

    app().turns().kill_job("job-1");
    EXPECT_EQ(session().take(), Strings{"kill job-1"});
    feed(E::JobKillFailed{"job-1", "permission denied"});
    feed(E::JobKillFailed{"job-9", "no such job"});
    EXPECT_EQ(notices(), (Strings{"error: Could not stop make all\nand more: permission denied",
                                  "error: Could not stop job-9: no such job"}));
    EXPECT_EQ(static_cast<ui::ListModel*>(window_.running_commands())->count(), 2);

    update(U::JobEnded{"t1", "job-1", "completed", ""});
    EXPECT_EQ(static_cast<ui::ListModel*>(window_.running_commands())->count(), 1);
}

TEST_F(Turns, EventsForADeletedConversationAreDropped) {
    start_turns();
    app().turns().send_message("go");
    // Deleted in the store directly, so that the event meets an id that is no longer there.
    store().delete_conversation("c2");
    feed(E::ProcessExited{"x"}, "c2");
    feed(E::Update{U{U::AssistantDelta{"hi", false}}}, "nope");
    EXPECT_EQ(app().transcripts().count("nope"), 0u);
}

// Archiving or deleting during a turn keeps what was streamed and closes what was open.
TEST_F(Turns, ArchivingDuringATurnSavesTheFinishedTranscript) {
    start_turns();
    app().turns().send_message("go");
    update(U::AssistantDelta{"Working on it", false});
    update(U::ToolCall{"t1", "read", json{{"path", "a"}}});
    permission("t2", "bash", json::object(), 3);
    update(U::AssistantDelta{"streamed after the last save", false});
    // Stays valid after the session is stopped, because the recorder shares ownership of it.
    RecordedSession& live = session();
    live.take();

    app().workspace().remove_conversation("c1", false);
    ASSERT_TRUE(wait_for([&] { return conversation("c1").archived; }));
    // take() comes before ended(), which discards what is queued. The waiting request gets no
    // answer of its own: shutdown is all that is sent.
    EXPECT_EQ(live.take(), Strings{"shutdown"});
    EXPECT_TRUE(live.ended());
    EXPECT_FALSE(running());
    const std::vector<Item> saved = saved_items();
    ASSERT_EQ(saved.size(), 5u);
    // The items are the message, the first text, the tool, the request and the last text, so the
    // tool is at 2.
    EXPECT_EQ(saved[2].get_if<ToolItem>()->status, ToolStatus::Failed);
    EXPECT_EQ(saved[3].get_if<ApprovalItem>()->state, ApprovalState::Expired);
    EXPECT_EQ(saved[4].get_if<AssistantItem>()->text, "streamed after the last save");
}

TEST_F(Turns, DeletingDuringATurnStillDeletesTheFile) {
    start_turns();
    app().turns().send_message("go");
    update(U::AssistantDelta{"partial", false});
    app().workspace().remove_conversation("c1", true);
    ASSERT_TRUE(wait_for([&] { return store().find_conversation("c1") == nullptr; }));
    // A save made while ending the turn must not put the file back after its removal.
    EXPECT_FALSE(std::filesystem::exists(data_dir / "transcripts/c1.json"));
    EXPECT_TRUE(app().turns().agents().empty());
}

// Signing out stops every session: no tool or prompt stays shown as in flight.
TEST_F(Turns, StoppingASessionMidTurnClosesItsRows) {
    start_turns();
    app().turns().send_message("go");
    update(U::ToolCall{"t1", "read", json{{"path", "a"}}});
    permission("t2", "bash", json::object(), 3);
    update(U::AssistantDelta{"partial", false});
    auto* model = window_.items();
    // key() looks a role up by name and gives -1 where the model has none, which the ASSERT below
    // rules out for status.
    const int status_role = model->roleNames().key("status", -1);
    const int streaming_role = model->roleNames().key("streaming", -1);
    ASSERT_GE(status_role, 0);
    EXPECT_TRUE(model->index(3, 0).data(streaming_role).toBool());

    EXPECT_TRUE(sidebar_value(view::ConversationRow::Conversation, "c1", "running").toBool());
    // No event from the agent follows: stopping the session must itself close the tool, the
    // request and the streamed text, in the transcript, the model and the file.
    app().turns().stop_session("c1");
    EXPECT_FALSE(running());
    EXPECT_FALSE(window_.selected_running());
    EXPECT_FALSE(sidebar_value(view::ConversationRow::Conversation, "c1", "running").toBool());
    EXPECT_EQ(item<ToolItem>(1).status, ToolStatus::Failed);
    EXPECT_EQ(item<ApprovalItem>(2).state, ApprovalState::Expired);
    EXPECT_EQ(model->index(1, 0).data(status_role).toInt(), static_cast<int>(ToolStatus::Failed));
    EXPECT_FALSE(model->index(3, 0).data(streaming_role).toBool());
    EXPECT_EQ(saved_items().size(), 4u);
    EXPECT_EQ(saved_items()[1].get_if<ToolItem>()->status, ToolStatus::Failed);
    EXPECT_TRUE(notices().empty());
}

// What a stopped or replaced session had already posted brings nothing back.
TEST_F(Turns, EventsStillQueuedFromAStoppedSessionAreDropped) {
    start_turns();
    app().turns().send_message("go");
    RecordedSession& old = session();
    // Goes through the sink as a real client's events do; the tool joins the message, which makes
    // two items.
    old.sink(E{E::Update{U{U::ToolCall{"t1", "read", json{{"path", "a"}}}}}});
    ASSERT_TRUE(wait_for([&] { return items().size() == 2; }));

    app().turns().stop_session("c1");
    old.sink(E{E::Update{U{U::ToolCall{"t2", "read", json{{"path", "b"}}}}}});
    old.sink(E{E::PermissionRequested{"t3", "bash", 4, json::object(), json::array()}});
    old.sink(E{E::TurnEnded{{acp::TurnOutcome::Cancelled{}}}});
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a
    // wrongly kept event time to arrive.
    QTest::qWait(50);
    EXPECT_EQ(items().size(), 2u);
    EXPECT_TRUE(notices().empty());

    app().turns().send_message("again");
    ASSERT_EQ(recorder.sessions.size(), 2u);
    // Both sessions belong to c1, so the id alone cannot tell them apart; the old one's exit must
    // not end the new turn.
    old.sink(E{E::ProcessExited{"gone"}});
    QTest::qWait(50);
    EXPECT_TRUE(running());
    EXPECT_EQ(app().turns().agents().count("c1"), 1u);

    session().sink(E{E::TurnEnded{{acp::TurnOutcome::Completed{}}}});
    ASSERT_TRUE(wait_for([&] { return !running(); }));
}

}  // namespace
}  // namespace orilo::app
