// The whole program as a user meets it, from signing in to starting again on the same data,
// driven through its window (window_driver.h). Each step prints how long it took.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/qt_app_environment.h"
#include "view/sidebar_rows.h"
#include "window_driver.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// Plays a user's whole session in the real window: signing in, a first conversation, the board,
// the sidebar, the settings and a restart, and then opens very long answers. Each test puts a
// scenario for the fake client and a saved state on disk before run() opens the window. Gate files
// stop the client at chosen points, so passing states hold still while they are checked. The long
// test's steps share one window and one data folder, so each starts from what the step before
// left. Once run() returns, that test reads the saved files back and starts again on them.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new testing_support::QtAppEnvironment(
        "walkthrough_test", testing_support::use_a_desktop_screen));

using testing::sent;
using testing::session;

// One piece of a streamed answer. The session id repeats the "session_id" of write_scenario, so
// the two change together.
json delta(std::string text) {
    return {{"notify", "orilo/assistant-delta"},
            {"params", {{"sessionId", "sess-1"}, {"text", std::move(text)}}}};
}
// Wraps a session update as one command of the scenario. Unlike delta, it puts no session id in
// the command.
json update(json value) {
    return {{"update", std::move(value)}};
}
// Announces a tool that runs a command. The id links it to its later output, permission request
// and tool_done, while the command is the text by which step 3 finds the tool's row in the pane.
json tool_call(const std::string& id, const std::string& command) {
    return update({{"sessionUpdate", "tool_call"},
                   {"toolCallId", id},
                   {"title", "bash"},
                   {"rawInput", {{"command", command}}}});
}
// Ends the tool announced under the same id. It carries no output: that comes in a separate
// "orilo/tool-output" notification, which has to stand before this one in the script.
json tool_done(const std::string& id) {
    return update(
        {{"sessionUpdate", "tool_call_update"}, {"toolCallId", id}, {"status", "completed"}});
}

// Stops inside the code block: the fence is opened with its language but not closed. Step 3 can so
// check that a half-received block is already drawn as code.
const std::string kAnswerStart = "Here is how to list it again:\n\n```sh\nls -l\n";
// Closes the fence left open by the first piece, so the pieces make valid Markdown only when
// joined in this order.
const std::string kAnswerEnd = "```\n\nThe folder holds **notes.txt**.";
// The text that the clipboard and the saved transcript must both hold. It stands after its two
// parts because globals of one file are initialised in the order they are written.
const std::string kAnswer = kAnswerStart + kAnswerEnd;

// Supplies the scripted turn, the gates that pace it and the data the first start finds.
// HeavyWalkthrough builds on it for its scenario and settings, and writes a state of its own.
class Walkthrough : public WindowDriver {
  protected:
    // The flag changes only the session that the client's status check reports; the login and the
    // turn are scripted alike in both cases. Calling it again replaces the script, which is how
    // step 1 turns a signed-out account into a signed-in one.
    void write_scenario(bool signed_in) {
        const json options = json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                          {{"kind", "reject_once"}, {"optionId", "no"}}});
        // The prompt's commands run in order: wait for working.gate, run "ls" with its output,
        // announce "touch hello.txt" and ask permission for it, finish it, send the first half of
        // the answer, wait for answer.gate, send the rest and end the turn. Step 3 follows this
        // order, and the saved transcript is checked against it, so moving an entry here means
        // changing both.
        json commands = {
            {"record", scenario_.record_path().string()},
            {"session_id", "sess-1"},
            {"estado",
             {session(signed_in), sent({{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}})}},
            {"login",
             {sent({{"event", "authorize_url"}, {"url", "https://orilo.example/a?c=1"}}),
              {{"wait_file", signed_in_gate().string()}},
              sent({{"event", "logged_in"}, {"email", "ada@example.com"}})}},
            {"acp",
             {{"on",
               {{"session/prompt",
                 json::array(
                     {{{"wait_file", working_gate().string()}},
                      tool_call("t1", "ls"),
                      {{"notify", "orilo/tool-output"},
                       {"params",
                        {{"sessionId", "sess-1"}, {"callId", "t1"}, {"text", "notes.txt\n"}}}},
                      tool_done("t1"),
                      tool_call("t2", "touch hello.txt"),
                      {{"request", "session/request_permission"},
                       {"id", 50},
                       {"await", true},
                       {"params",
                        {{"sessionId", "sess-1"},
                         {"toolCall",
                          {{"toolCallId", "t2"},
                           {"title", "bash"},
                           {"rawInput", {{"command", "touch hello.txt"}}}}},
                         {"options", options}}}},
                      tool_done("t2"),
                      delta(kAnswerStart),
                      {{"wait_file", answer_gate().string()}},
                      delta(kAnswerEnd),
                      {{"result", {{"stopReason", "end_turn"}}}}})}}}}}};
        write_commands(commands);
    }
    // English, motion off (nothing waits for an animation), no questions at start-up.
    static void settle_settings(Settings& settings) {
        // The steps find buttons and labels by their English text, so the language can't be left
        // to the machine. Step 6 then changes it to Spanish, and the second start must keep that,
        // since these settings are written only before the first.
        settings.language = "en";
        settings.reduced_motion = true;
        settings.keep_terminal_orilo = false;
        settings.path_hint_dismissed = true;
    }
    // Holds the login after the address has been sent, so the waiting page stays up until step 1
    // has checked it.
    fs::path signed_in_gate() const { return scenario_.folder() / "signed-in.gate"; }
    // Holds the turn before its first tool, so the working line can be seen before any tool takes
    // its place.
    fs::path working_gate() const { return scenario_.folder() / "working.gate"; }
    // Holds the turn between the two halves of the answer, so step 3 can look at an answer that is
    // still streaming.
    fs::path answer_gate() const { return scenario_.folder() / "answer.gate"; }

    // A signed-out start with one older conversation in General, which is closed; motion off,
    // so nothing waits for an animation.
    void write_first_state() {
        AppData data;
        // The last value leaves the project closed. Step 2 relies on this: "Old notes" must be out
        // of sight at first and appear when the new conversation opens the project.
        data.projects = {{"general", "General", 1, false}};
        Conversation old;
        old.id = "c-old";
        old.project_id = "general";
        old.title = "Old notes";
        old.title_set = true;
        old.workdir = work_.string();
        old.created_at = 1000;
        old.updated_at = 1000;
        data.conversations = {old};
        settle_settings(data.settings);
        // Written before run(), because the window takes its conversations and settings from this
        // file when it starts.
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        fs::create_directories(data_dir_ / "transcripts");
        // A transcript's file is named after its conversation's id. This one must exist at the
        // start, or the later check that deleting "Old notes" removes its file would pass without
        // proving anything.
        ASSERT_TRUE(write_transcript(data_dir_ / "transcripts" / "c-old.json",
                                     Transcript{{Item(UserItem{"an old question", 1000})}}));
    }
};

TEST_F(Walkthrough, FromSigningInToStartingAgainOnTheSameData) {
    // The first client runs must report no account, or the sign-in page that step 1 works through
    // would not be there.
    write_scenario(false);
    write_first_state();
    const QString folder = QString::fromStdString(work_.string());
    const QSize resized(1100, 700);

    run([&] {
        step("1", [&] {
            // Signed out: the sign-in page covers the window, which takes no input and is not
            // drawn.
            QQuickItem* layer = named("sign_in_layer");
            ASSERT_TRUE(layer);
            QQuickItem* sign_in = named("sign_in_button", layer);
            ASSERT_TRUE(sign_in);
            EXPECT_TRUE(with_text("Sign in to Orilo", layer));
            // Looked up through the object tree, which finds an item whether or not it is drawn;
            // here the content is expected to be hidden.
            QQuickItem* content = shown()->findChild<QQuickItem*>("window_content");
            ASSERT_TRUE(content);
            EXPECT_FALSE(content->isEnabled());
            EXPECT_FALSE(content->isVisible());
            click(sign_in);

            // The waiting step, until the browser's sign-in comes back.
            QQuickItem* waiting = named("authorization_wait_step", layer);
            ASSERT_TRUE(waiting);
            EXPECT_TRUE(with_text("Finish in your browser", layer));
            EXPECT_TRUE(with_text("Waiting for the authorization", waiting));
            EXPECT_TRUE(named("cancel_sign_in_button", waiting));
            QQuickItem* address = named("sign_in_address_field", waiting);
            ASSERT_TRUE(address);
            // The address comes from the client's login run, so the field can be on screen before
            // it is filled.
            EXPECT_TRUE(wait_until([&] {
                return text_of(address) == "https://orilo.example/a?c=1";
            })) << text_of(address).toStdString();
            shot("1-waiting");
            // The new script has to be in place before the gate opens. In the other order, a
            // status check made right after the login could still read the old script and report
            // the account as signed out.
            write_scenario(true);
            open_gate(signed_in_gate());

            ASSERT_TRUE(wait_until([&] { return !seen(layer); }));
            EXPECT_TRUE(named_now("window_content")->isEnabled());
            EXPECT_TRUE(with_text("ada@example.com", named("account_row")));
        });

        step("2", [&] {
            // General starts closed, so its older conversation has no row yet. This is what gives
            // meaning to finding the row after the new conversation is made.
            EXPECT_EQ(sidebar_row_now("Old notes"), nullptr);
            QQuickItem* button = named("new_conversation_button");
            ASSERT_TRUE(button);
            click(button);
            QQuickItem* page = named("new_conversation_layer");
            ASSERT_TRUE(page);
            // Its project opens, so the new conversation shows in the sidebar, chosen.
            QQuickItem* fresh = sidebar_row("New conversation");
            ASSERT_TRUE(fresh);
            EXPECT_TRUE(fresh->property("selected").toBool());
            EXPECT_TRUE(sidebar_row("Old notes"));
            // The keys go to the path field at once.
            QQuickItem* path = named("path_field", page);
            ASSERT_TRUE(path);
            EXPECT_TRUE(wait_until([&] { return path->hasActiveFocus(); }));
            type(work_.string());
            key(Qt::Key_Return);

            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            // The path typed and confirmed with Return ends the page: the same conversation now
            // shows its pane, whose introduction names the folder.
            EXPECT_TRUE(gone([&] { return named_now("new_conversation_layer"); }));
            EXPECT_TRUE(with_text("What should Orilo do here?", pane));
            QQuickItem* intro = named("intro_description", pane);
            ASSERT_TRUE(intro);
            EXPECT_TRUE(text_of(intro).contains(folder)) << text_of(intro).toStdString();
            EXPECT_TRUE(sidebar_row("New conversation"));
        });

        step("3", [&] {
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            QQuickItem* input = named("composer_input", pane);
            ASSERT_TRUE(input);
            click(input);
            type("hello");
            key(Qt::Key_Return);

            // The message, and the agent working on it until its first step comes.
            QQuickItem* message = nullptr;
            EXPECT_TRUE(wait_until([&] {
                // The name is checked along with the text, because the pane's title can read
                // "hello" too once the conversation takes its title from this message.
                message = find_seen(pane, [](QQuickItem* item) {
                    return item->objectName() == "message_text" && text_of(item) == "hello";
                });
                return message != nullptr;
            }));
            // This can't be missed by being slow: the client is waiting at working.gate and sends
            // nothing until the next line opens it.
            EXPECT_TRUE(with_text("Orilo is working", pane));
            open_gate(working_gate());
            EXPECT_TRUE(gone([&] { return text_now("Orilo is working", pane); }));

            // The agent asks before its second command; the first has run and shows its output
            // once its header is clicked.
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            EXPECT_TRUE(with_text("Orilo wants to run a command", pane));
            shot("3-permission");
            // Climbs from the text of the command to the item of its row, so that the checks on
            // slots, header and output look inside this tool and not the other one.
            QQuickItem* first_tool = up_to(with_text("ls", pane), "row");
            ASSERT_TRUE(first_tool);
            EXPECT_TRUE(named_now("done_slot", first_tool));
            QQuickItem* asking_tool = up_to(with_text("touch hello.txt", pane), "row");
            ASSERT_TRUE(asking_tool);
            EXPECT_TRUE(named_now("waiting_slot", asking_tool));
            QQuickItem* header = named("tool_header_area", first_tool);
            ASSERT_TRUE(header);
            click(header);
            QQuickItem* output = named("output_view", first_tool);
            ASSERT_TRUE(output);
            EXPECT_TRUE(wait_until([&] {
                // The height is checked because text inside a folded view can exist without taking
                // any room. A prefix is compared because the scripted output ends with a line
                // break.
                return find_seen(output, [](QQuickItem* item) {
                    return text_of(item).startsWith("notes.txt") && item->height() > 0;
                });
            }));

            // The script goes no further than its permission request until this answer, so the
            // second tool's end and the whole reply depend on this click.
            click(allow);
            QQuickItem* outcome = named("outcome_text", pane);
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(text_of(outcome).startsWith("Allowed")) << text_of(outcome).toStdString();
            EXPECT_TRUE(gone([&] { return named_now("allow_button", pane); }));

            // The answer streams in with its mark; the code block shows with its language.
            const auto marked = [&] {
                // The mark counts only while its "item" points at something. A missing mark and
                // one attached to nothing both read as not marked, so the same check serves for
                // the start of the stream and for its end.
                const QQuickItem* mark = named_now("streaming_mark", pane);
                return mark && mark->property("item").value<QObject*>();
            };
            EXPECT_TRUE(wait_until(marked));
            // The client is now held at answer.gate with only the first half sent. The block is
            // therefore checked without its closing fence, and the copy button's absence below is
            // a lasting state, not a lucky moment.
            QQuickItem* code = named("code_pieces", pane);
            ASSERT_TRUE(code);
            EXPECT_TRUE(with_text("ls -l", code));
            EXPECT_TRUE(with_text("sh", up_to(code, "language")));
            EXPECT_EQ(text_now("Orilo is working", pane), nullptr);
            EXPECT_EQ(named_now("copy_button", pane), nullptr);
            shot("3-streaming");
            open_gate(answer_gate());

            // The turn ends: no mark, no working line, the copy row.
            EXPECT_TRUE(wait_until([&] { return !marked(); }));
            EXPECT_TRUE(gone([&] { return text_now("Orilo is working", pane); }));
            QQuickItem* copy = named("copy_button", pane);
            ASSERT_TRUE(copy);
            EXPECT_TRUE(with_text("Copy", copy));
            click(copy);
            EXPECT_TRUE(with_text("Copied", copy));
            // Copy must give the Markdown source of both pieces joined, with its fences and
            // asterisks, not the text as drawn.
            EXPECT_TRUE(wait_until([&] {
                return QGuiApplication::clipboard()->text() == QString::fromStdString(kAnswer);
            })) << QGuiApplication::clipboard()->text().toStdString();
            // Nobody typed a title: the conversation that was "New conversation" is now listed
            // under its first message.
            EXPECT_TRUE(sidebar_row("hello"));
        });

        step("3b", [&] {
            // The details popover, opened on this conversation, goes when another is chosen:
            // what was typed in it is not saved onto that one.
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            hover(named("title_text", pane));
            click(named("edit_button", pane));
            QQuickItem* title = named("title_input", pane);
            ASSERT_TRUE(title);
            ASSERT_TRUE(wait_until([&] { return title->hasActiveFocus(); }));
            type("Stray");
            shot("3b-details");
            click(sidebar_row("Old notes"));
            EXPECT_TRUE(
                wait_until([&] { return text_of(named("title_text", pane)) == "Old notes"; }));
            // Kept in a variable because it decides the next action: a popover that stayed open is
            // saved on purpose, so that a wrong save shows up as a "Stray" row.
            const bool closed = gone([&] { return named_now("title_input", pane); });
            EXPECT_TRUE(closed);
            // A popover still shown would be saved next.
            if (!closed)
                click(named("save_button", pane));
            EXPECT_EQ(sidebar_row_now("Stray"), nullptr);
            click(sidebar_row("hello"));
            EXPECT_TRUE(wait_until([&] { return text_of(named("title_text", pane)) == "hello"; }));

            // Opened again and left open, it goes with its page when the view changes (step 5
            // finds it closed).
            hover(named("title_text", pane));
            click(named("edit_button", pane));
            title = named("title_input", pane);
            ASSERT_TRUE(title);
            EXPECT_EQ(text_of(title), "hello");
        });

        step("4", [&] {
            click(with_text("Kanban", named("header")));
            QQuickItem* board = named("board_layer");
            ASSERT_TRUE(board);

            // The project menu closes on a click inside it that misses the entries.
            click(named("filter_button", board));
            QQuickItem* menu = named("menu_list");
            ASSERT_TRUE(menu);
            // Three pixels below the menu's top edge, halfway across, is inside the menu but above
            // its first entry.
            click_at(menu, QPointF(menu->width() / 2, 3));
            EXPECT_TRUE(gone([&] { return named_now("menu_list"); }));

            // The new-card form keeps what was typed while the classic view is shown.
            click(named("column_new_card_button", board));
            QQuickItem* draft = named("title_input", board);
            ASSERT_TRUE(draft);
            ASSERT_TRUE(wait_until([&] { return draft->hasActiveFocus(); }));
            type("Later");
            click(with_text("Classic", named("header")));
            // Waits until the cards are really gone. Otherwise the switch back could come before
            // the board had left, and the form would not have been put through anything.
            EXPECT_TRUE(gone([&] { return card_now("hello"); }));
            click(with_text("Kanban", named("header")));
            // Found afresh, since the board may have built new items when it came back and the old
            // pointer can't be relied on.
            draft = named("title_input", board);
            ASSERT_TRUE(draft);
            EXPECT_EQ(text_of(draft), "Later");
            shot("4-draft");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("title_input", board); }));

            QQuickItem* card = nullptr;
            // The assignment inside the condition keeps the card that ended the wait, so the
            // checks below use that very item.
            ASSERT_TRUE(wait_until([&] { return (card = card_now("hello")) != nullptr; }));
            // In review, drawn with that column's stripe.
            EXPECT_EQ(card->property("column").toInt(), int(Column::InReview));
            QQuickItem* stripe = named("stripe", card);
            ASSERT_TRUE(stripe);
            EXPECT_EQ(stripe->property("color").value<QColor>(),
                      qml_value("Theme.success").value<QColor>());
            // The checks below pair lane 2 with the InReview column and lane 3 with Done.
            QQuickItem* review = named("lane_column_2", board);
            QQuickItem* done = named("lane_column_3", board);
            ASSERT_TRUE(review && done);
            // An item's contains() expects a point in its own coordinates, while middle() gives
            // one of the scene, so the point is converted first.
            const QPointF in_review = review->mapFromScene(middle(card));
            EXPECT_TRUE(review->contains(in_review));
            shot("4-in-review");

            // Dragged to Done.
            settle();
            // Read only after things have settled: a card still moving would leave the press
            // beside it.
            const QPoint from = middle(card);
            // Takes the horizontal middle of the Done lane and the card's own height, so the drag
            // runs straight across and ends beside nothing but that lane.
            const QPoint to(done->mapToScene(QPointF(done->width() / 2, 0)).toPoint().x(),
                            from.y());
            QTest::mouseMove(shown(), from);
            QTest::mousePress(shown(), Qt::LeftButton, {}, from);
            // A drag starts only once the pointer has moved some distance with the button down, so
            // the path is sent in pieces. Each point is worked out from the start, so rounding
            // doesn't add up: over 600 pixels the moves fall at 50, 100 and so on, and the twelfth
            // lands exactly on the target.
            constexpr int kMoves = 12;
            for (int i = 1; i <= kMoves; ++i)
                QTest::mouseMove(shown(), from + (to - from) * i / kMoves);
            QTest::mouseRelease(shown(), Qt::LeftButton, {}, to);
            // Waits for both the column value and the place on screen, because the value can
            // change before the card is drawn in its new lane.
            ASSERT_TRUE(wait_until([&] {
                QQuickItem* moved = card_now("hello");
                return moved && moved->property("column").toInt() == int(Column::Done) &&
                       done->contains(done->mapFromScene(middle(moved)));
            }));
            // The move may have replaced the card's item, so it is looked up again before use.
            card = card_now("hello");

            // Archived from the card: it leaves the board.
            hover(card);
            QQuickItem* archive = named("archive_button", card);
            ASSERT_TRUE(archive);
            click(archive);
            EXPECT_TRUE(gone([&] { return card_now("hello"); }));
        });

        step("5", [&] {
            click(with_text("Classic", named("header")));
            EXPECT_EQ(named_now("title_input", named("conversation_pane_layer")), nullptr);
            // The archived conversation comes back from under Archived.
            EXPECT_EQ(sidebar_row_now("hello"), nullptr);
            QQuickItem* archived = sidebar_row("Archived");
            ASSERT_TRUE(archived);
            click(archived);
            QQuickItem* row = sidebar_row("hello");
            ASSERT_TRUE(row);
            EXPECT_EQ(row->property("kind").toInt(), view::ConversationRow::Archived);
            QQuickItem* restore = named("restore_button", row);
            ASSERT_TRUE(restore);
            click(restore);
            // Both rows carry the same title, so the title alone would also match the archived
            // row. The kind tells that the conversation is back among the ordinary ones.
            ASSERT_TRUE(wait_until([&] {
                QQuickItem* back = sidebar_row_now("hello");
                return back &&
                       back->property("kind").toInt() == view::ConversationRow::Conversation;
            }));

            // Renamed through the row menu.
            row = sidebar_row("hello");
            hover(row);
            QQuickItem* more = named("more_button", row);
            ASSERT_TRUE(more);
            click(more);
            QQuickItem* menu = menu_popup();
            ASSERT_TRUE(menu);
            click(named("rename_entry", menu));
            QQuickItem* rename = named("rename_input", named("sidebar"));
            ASSERT_TRUE(rename);
            ASSERT_TRUE(wait_until([&] { return rename->hasActiveFocus(); }));
            // Selects the old name so that typing replaces it; without this the new text would be
            // added to "hello".
            key(Qt::Key_A, Qt::ControlModifier);
            type("Greeting");
            key(Qt::Key_Return);
            EXPECT_TRUE(sidebar_row("Greeting"));
            EXPECT_TRUE(gone([&] { return sidebar_row_now("hello"); }));

            // The older conversation deleted through its confirmation.
            QQuickItem* old = sidebar_row("Old notes");
            ASSERT_TRUE(old);
            // The second way into the row menu: the rename went through the row's "more" button,
            // this one uses the right mouse button.
            click(old, Qt::RightButton);
            menu = menu_popup();
            ASSERT_TRUE(menu);
            click(named("delete_entry", menu));
            EXPECT_TRUE(with_text("Delete “Old notes”?", menu));
            shot("5-delete-question");
            QQuickItem* yes = named("delete_button", menu);
            ASSERT_TRUE(yes);
            click(yes);
            EXPECT_TRUE(gone([&] { return sidebar_row_now("Old notes"); }));
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));
            // Gone for good once its row has faded: General counts one conversation.
            EXPECT_TRUE(wait_until([&] {
                QQuickItem* general = sidebar_row_now("General");
                return general && general->property("count").toInt() == 1;
            }));
            EXPECT_TRUE(sidebar_row("Greeting"));
        });

        step("6", [&] {
            click(named("settings_button"));
            QQuickItem* language = named("language_button");
            ASSERT_TRUE(language);
            click(language);
            QQuickItem* spanish = with_text("Español", named("language_menu"));
            ASSERT_TRUE(spanish);
            click(spanish);
            EXPECT_TRUE(with_text("PROYECTOS", named("sidebar")));
            EXPECT_TRUE(with_text("Nueva conversación", named("sidebar")));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("settings_flickable"); }));

            QQuickItem* theme = named("theme_button");
            ASSERT_TRUE(theme);
            // The label names the theme a click would bring, not the current one: "Tema oscuro"
            // while the window is light, "Tema claro" once it is dark.
            EXPECT_EQ(theme->property("label").toString(), "Tema oscuro");
            click(theme);
            EXPECT_TRUE(wait_until([&] { return qml_value("Theme.dark").toBool(); }));
            EXPECT_TRUE(
                wait_until([&] { return theme->property("label").toString() == "Tema claro"; }));
            EXPECT_EQ(shown()->color(), qml_value("Theme.background").value<QColor>());
        });

        step("7a", [&] {
            // The user makes the window smaller before closing it.
            shown()->resize(resized);
            // The resize takes effect later, through the event loop. Closing before the content
            // had followed could save the old size, and the file is checked for 1100 by 700 below.
            ASSERT_TRUE(wait_until([&] { return root()->size() == QSizeF(resized); }));
        });
    });
    // A failed ASSERT inside a step returns only from that step's lambda. Without this stop, the
    // test would go on to judge files left by a run that broke off.
    ASSERT_FALSE(HasFatalFailure());

    // What the first run left on disk.
    const std::optional<AppData> saved = read_state(data_dir_ / "state.json");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->conversations.size(), 1u);
    const Conversation& kept = saved->conversations[0];
    EXPECT_EQ(kept.title, "Greeting");
    EXPECT_EQ(kept.workdir, work_.string());
    EXPECT_EQ(kept.column, Column::Done);
    EXPECT_FALSE(kept.archived);
    // The id the fake client gave the session, kept with the conversation.
    EXPECT_EQ(kept.acp_session_id, "sess-1");
    EXPECT_EQ(saved->settings.language, "es");
    EXPECT_TRUE(saved->settings.dark);
    ASSERT_TRUE(saved->settings.window);
    EXPECT_EQ(saved->settings.window->width, std::uint32_t(resized.width()));
    EXPECT_EQ(saved->settings.window->height, std::uint32_t(resized.height()));
    EXPECT_FALSE(fs::exists(data_dir_ / "transcripts" / "c-old.json"));
    const std::optional<Transcript> transcript =
        read_transcript(data_dir_ / "transcripts" / (kept.id + ".json"));
    ASSERT_TRUE(transcript);
    // The five are the question, the "ls" tool, the "touch" tool, the approval and the answer. The
    // approval follows the second tool because the client announces the tool before asking about
    // it.
    ASSERT_EQ(transcript->items.size(), 5u);
    EXPECT_EQ(transcript->items[0].get_if<UserItem>()->text, "hello");
    ASSERT_TRUE(transcript->items[1].is<ToolItem>());
    EXPECT_EQ(transcript->items[1].get_if<ToolItem>()->output, "notes.txt\n");
    EXPECT_EQ(transcript->items[1].get_if<ToolItem>()->status, ToolStatus::Done);
    ASSERT_TRUE(transcript->items[3].is<ApprovalItem>());
    EXPECT_EQ(transcript->items[3].get_if<ApprovalItem>()->state, ApprovalState::Allowed);
    ASSERT_TRUE(transcript->items[4].is<AssistantItem>());
    // The two streamed pieces must end up as one item, joined without anything added or lost.
    EXPECT_EQ(transcript->items[4].get_if<AssistantItem>()->text, kAnswer);
    // The raw files say the same in their own words.
    std::ifstream state_file(data_dir_ / "state.json");
    // Parsed without read_state, so that a change of the stored words is noticed even when the
    // reader and the writer change together.
    const json state = json::parse(state_file);
    EXPECT_EQ(state["settings"]["language"], "es");
    EXPECT_EQ(state["conversations"][0]["column"], "done");

    // Started again on the same data folder: everything as it was left.
    run([&] {
        step("7b", [&] {
            // No login this time: the script left by step 1 still reports a signed-in account.
            EXPECT_TRUE(wait_until([&] { return !seen(named_now("sign_in_layer")); }));
            EXPECT_EQ(shown()->size(), resized);
            EXPECT_TRUE(qml_value("Theme.dark").toBool());
            EXPECT_EQ(shown()->color(), qml_value("Theme.background").value<QColor>());
            EXPECT_TRUE(with_text("PROYECTOS", named("sidebar")));
            QQuickItem* row = sidebar_row("Greeting");
            ASSERT_TRUE(row);
            EXPECT_EQ(sidebar_row_now("Old notes"), nullptr);
            click(row);
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            // The message, the copy row and the approval's outcome can come only from the
            // transcript on disk, as nothing is sent in this run.
            EXPECT_TRUE(with_text("hello", pane));
            EXPECT_TRUE(named("copy_button", pane));
            EXPECT_TRUE(with_text("Copiar", named("copy_button", pane)));
            EXPECT_TRUE(named("outcome_text", pane));
        });
    });

    // The second run saved what it was given back unchanged.
    const std::optional<AppData> again = read_state(data_dir_ / "state.json");
    ASSERT_TRUE(again);
    // Compares the conversations whole, so a field that loading and saving changes is caught even
    // if no check above names it.
    EXPECT_EQ(again->conversations, saved->conversations);
    EXPECT_EQ(again->settings.language, "es");
    EXPECT_TRUE(again->settings.dark);
    ASSERT_TRUE(again->settings.window);
    EXPECT_EQ(again->settings.window->width, std::uint32_t(resized.width()));
    EXPECT_EQ(again->settings.window->height, std::uint32_t(resized.height()));
    EXPECT_EQ(read_transcript(data_dir_ / "transcripts" / (kept.id + ".json")), transcript);
}

// Conversations with heavy answers, each opened with a user's question; the selected one, if
// any, is shown at start-up. Motion off, so nothing waits for an animation.
class HeavyWalkthrough : public Walkthrough {
  protected:
    // The pairs hold an id and a title, and transcripts[i] belongs to conversations[i], so there
    // must be a transcript for each conversation. Without a selected id, none is chosen at start
    // and the test has to click a row.
    void write_heavy_state(const std::vector<std::pair<std::string, std::string>>& conversations,
                           const std::vector<Transcript>& transcripts,
                           std::optional<std::string> selected = std::nullopt) {
        AppData data;
        // Open from the start, so the tests can click the rows without opening the project first.
        data.projects = {{"general", "General", 1, true}};
        for (const auto& [id, title] : conversations) {
            Conversation c;
            c.id = id;
            c.project_id = "general";
            c.title = title;
            c.title_set = true;
            c.workdir = work_.string();
            c.created_at = 1000;
            c.updated_at = 1000;
            data.conversations.push_back(c);
        }
        data.settings.selected_conversation = std::move(selected);
        settle_settings(data.settings);
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        fs::create_directories(data_dir_ / "transcripts");
        for (std::size_t i = 0; i < conversations.size(); ++i) {
            ASSERT_TRUE(write_transcript(
                data_dir_ / "transcripts" / (conversations[i].first + ".json"), transcripts[i]));
        }
    }

    bool signed_in_window() const {
        QQuickItem* content = named_now("window_content");
        // Both conditions count: the content takes input and the layer no longer covers it. Before
        // the window has made its content, the answer is simply no.
        return content && content->isEnabled() && !seen(named_now("sign_in_layer"));
    }
    // The pane, given the time a heavy conversation takes to open on a loaded machine.
    QQuickItem* shown_pane() const {
        QQuickItem* pane = nullptr;
        // The result of the wait is dropped on purpose: if the time runs out the pointer is still
        // null, and the callers assert on it.
        wait_until([&] { return (pane = named_now("conversation_pane_layer")) != nullptr; }, 60s);
        return pane;
    }
    // The message list's end is in view and its last entry is drawn there.
    bool at_end(QQuickItem* pane, const QString& last_text) const {
        // Recognises the message list by two properties it carries, as it has no object name to
        // look for here.
        QQuickItem* list = find_seen(pane, [](QQuickItem* item) {
            return item->property("user_moving").isValid() && item->property("end_y").isValid();
        });
        if (!list)
            return false;
        const double end = list->property("end_y").toDouble();
        // Allows half a pixel for fractional positions: with the end at 12000, a list at 11999.6
        // is there and one at 11999 is not.
        if (std::abs(list->property("contentY").toDouble() - end) > 0.5)
            return false;
        QQuickItem* last = find_seen(list, [&](QQuickItem* item) {
            return text_of(item).contains(last_text) && item->height() > 0;
        });
        if (!last)
            return false;
        // The right scroll position alone doesn't prove that the text is drawn there. Both
        // rectangles are taken to scene coordinates, where they can be compared, and must overlap.
        const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        const QRectF drawn = last->mapRectToScene(QRectF(0, 0, last->width(), last->height()));
        return shown.intersects(drawn);
    }
    // A whole second in which the program takes less than a tenth of a core: only the
    // composer's cursor blinks.
    static bool idle() {
        const auto cpu_ms = [] {
            // CPU time of the whole process, all threads together, in milliseconds: 2 seconds and
            // 500,000,000 nanoseconds give 2500. Time spent waiting is not counted, so a sleeping
            // program adds nothing.
            timespec used{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
            return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
        };
        return wait_until(
            [&] {
                const double before = cpu_ms();
                // Waits with the event loop running, so layout and drawing still to be done go on
                // and are measured. A plain sleep would stop them and make a busy window look
                // idle.
                QTest::qWait(1000);
                // Less than 100 ms of work in 1000 ms of waiting is the tenth of a core. A busier
                // second is not a failure: the wait tries another one until its time is up.
                return cpu_ms() - before < 100;
            },
            // Far above the quiet machine's 20 s: a loaded one is slower to settle.
            150s);
    }
};

// Two heavy conversations selected in turn: the answer of a flood of pieces (one paragraph of
// about 600 KB), then one whose 200 KB answer is followed by another turn. Each shows its end,
// and the window then goes idle.
TEST_F(HeavyWalkthrough, HeavyConversationsShowTheirEndsAndTheWindowGoesIdle) {
    write_scenario(true);
    std::string paragraph;
    // The sentence is 43 bytes long, so the loop stops after 13,954 copies, at 600,022 bytes. It
    // holds no line break, which keeps it all one paragraph.
    while (paragraph.size() < 600'000)
        paragraph += "the answer goes on and on without a break, ";
    std::string long_answer;
    // Each round adds a heading, a two-line paragraph with inline styles and a short list, so this
    // answer is heavy through its many small blocks, where the first is one huge block.
    for (int n = 1; long_answer.size() < 200'000; ++n) {
        long_answer += "## Step " + std::to_string(n) + "\n\nThis paragraph has *emphasis* and " +
                       "`code`, and runs over\nseveral lines.\n\n- first item\n- second item\n\n";
    }
    write_heavy_state(
        {{"c-flood", "Flood"}, {"c-long", "Long answer"}},
        {Transcript{{Item(UserItem{"say it all", 1000}), Item(AssistantItem{paragraph, 1001})}},
         Transcript{{Item(UserItem{"explain the log", 1000}),
                     Item(AssistantItem{long_answer, 1001}), Item(UserItem{"and then?", 1002}),
                     Item(AssistantItem{"That is the whole of it.", 1003})}}});

    run([&] {
        step("heavy-1", [&] {
            // Signed in once the start-up checks are done.
            ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
            QQuickItem* row = sidebar_row("Flood");
            ASSERT_TRUE(row);
            click(row);
            QQuickItem* pane = shown_pane();
            ASSERT_TRUE(pane);
            EXPECT_TRUE(wait_until([&] { return at_end(pane, "without a break,"); }, 60s));
        });
        step("heavy-2", [&] {
            QQuickItem* row = sidebar_row("Long answer");
            ASSERT_TRUE(row);
            click(row);
            QQuickItem* pane = shown_pane();
            ASSERT_TRUE(pane);
            EXPECT_TRUE(wait_until([&] { return at_end(pane, "That is the whole of it."); }, 60s));
            EXPECT_TRUE(idle()) << "the window stayed busy";
            // Asked again after the quiet second, because late layout can change the heights above
            // and push the list away from its end.
            EXPECT_TRUE(at_end(pane, "That is the whole of it."));
        });
    });
}

// Started with a conversation of 2,000 answer blocks selected: its rows are made under the
// sign-in layer while the rest of the window loads, and the window still lets the user in,
// shows the answer's end and goes idle.
TEST_F(HeavyWalkthrough, AnAnswerOfManyBlocksSelectedAtStartLetsTheUserIn) {
    write_scenario(true);
    std::string answer;
    // The numbers run from 0 to 1999, so "Paragraph 1999:" occurs only in the last block and
    // finding it proves that the end is shown. The blank line after each sentence makes it a block
    // of its own.
    for (int n = 0; n < 2000; ++n) {
        answer += "Paragraph " + std::to_string(n) +
                  ": the quick brown fox jumps over the lazy dog and keeps on running\n\n";
    }
    // The id given last selects the conversation before the window opens, so its rows are built
    // during start-up and not after a click.
    write_heavy_state({{"c-many", "Many blocks"}},
                      {Transcript{{Item(UserItem{"write a long answer", 1000}),
                                   Item(AssistantItem{answer, 1001})}}},
                      "c-many");

    run([&] {
        step("many-blocks-at-start", [&] {
            // Given 60 seconds in place of the usual wait, since building the rows competes with
            // the start-up checks that lift the layer.
            ASSERT_TRUE(wait_until([&] { return signed_in_window(); }, 60s))
                << "the window stayed under the sign-in layer";
            QQuickItem* pane = shown_pane();
            ASSERT_TRUE(pane);
            EXPECT_TRUE(wait_until([&] { return at_end(pane, "Paragraph 1999:"); }, 60s));
            EXPECT_TRUE(idle()) << "the window stayed busy";
        });
    });
}

}  // namespace
}  // namespace orilo::app
