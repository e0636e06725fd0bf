// What a user's typing and clicking does as the window changes page under it: the details
// popover, the board's editors, the keyboard focus after "New conversation", the sidebar row of
// a new conversation and the popups of the content. The real window and controller, driven
// with the mouse and the keyboard (window_driver.h).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QQuickItem>
#include <QTest>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "store/atomic_write.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "view/sidebar_rows.h"
#include "window_driver.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class Screens : public WindowDriver {
  protected:
    Conversation conversation(std::string id, std::string title, Column column) const {
        Conversation c;
        c.id = std::move(id);
        c.project_id = "general";
        c.title = std::move(title);
        c.title_set = true;
        c.description = "About " + c.title;
        c.workdir = work_.string();
        c.column = column;
        c.created_at = 1000;
        c.updated_at = 1000;
        return c;
    }
    // Signed in (the fake client's default) with Alpha and Beta in General's To do and Gamma
    // in Done, Alpha selected; motion off, so nothing waits for an animation.
    AppData first_state() const {
        AppData data;
        data.projects = {{"general", "General", 1, true}};
        data.conversations = {conversation("c-a", "Alpha", Column::Todo),
                              conversation("c-b", "Beta", Column::Todo),
                              conversation("c-g", "Gamma", Column::Done)};
        data.settings.selected_conversation = "c-a";
        data.settings.language = "en";
        data.settings.reduced_motion = true;
        data.settings.keep_terminal_orilo = false;
        data.settings.path_hint_dismissed = true;
        return data;
    }
    // What every run of the fake client does from now on.
    void write_scenario(json commands) {
        commands["record"] = scenario_.record_path().string();
        write_commands(commands);
    }
    void start_with(const AppData& data) {
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
    }

    QQuickItem* pane() const { return named("conversation_pane_layer"); }
    QQuickItem* board() const { return named("board_layer"); }
    void choose_view(const QString& name) { click(with_text(name, named("header"))); }
    // The pane's header title as shown.
    QString pane_title() const { return text_of(named("title_text", pane())); }
    bool signed_in_window() const {
        QQuickItem* content = named_now("window_content");
        return content && content->isEnabled() && !seen(named_now("sign_in_layer"));
    }
    // The header's edit button shows while the pointer is over the header.
    void open_details() const {
        hover(named("title_text", pane()));
        click(named("edit_button", pane()));
    }
    bool focused(const QString& name, QQuickItem* within) const {
        return wait_until([&] {
            QQuickItem* item = named_now(name, within);
            return item && item->hasActiveFocus();
        });
    }
};

TEST_F(Screens, DetailsOpenedOnOneConversationAreNeverSavedOntoAnother) {
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        ASSERT_EQ(pane_title(), "Alpha");
        open_details();
        ASSERT_TRUE(focused("title_input", pane()));
        type("Stray");

        // Another conversation chosen in the sidebar: the popover goes with its typing.
        click(sidebar_row("Beta"));
        EXPECT_TRUE(wait_until([&] { return pane_title() == "Beta"; }));
        const bool closed = gone([&] { return named_now("title_input", pane()); });
        EXPECT_TRUE(closed);
        // A popover still shown would be saved next.
        if (!closed)
            click(named("save_button", pane()));
        EXPECT_TRUE(sidebar_row("Alpha"));
        EXPECT_EQ(sidebar_row_now("Stray"), nullptr);
        EXPECT_EQ(pane_title(), "Beta");

        // Opened again, it holds the shown conversation's texts.
        open_details();
        QQuickItem* title = named("title_input", pane());
        ASSERT_TRUE(title);
        EXPECT_EQ(text_of(title), "Beta");
        EXPECT_EQ(text_of(named("description_input", pane())), "About Beta");
        key(Qt::Key_Escape);
    });
    const std::optional<AppData> saved = read_state(data_dir_ / "state.json");
    ASSERT_TRUE(saved);
    for (const Conversation& c : saved->conversations)
        EXPECT_EQ(c.description, "About " + c.title) << c.id;
}

TEST_F(Screens, TheMessageShowsWhileItsSaveIsStillBeingWritten) {
    start_with(first_state());
    const fs::path answer_gate = dir_ / "answer-gate";
    write_scenario(
        {{"acp",
          {{"on",
            {{"session/prompt", json::array({{{"wait_file", answer_gate.string()}},
                                             {{"result", {{"stopReason", "end_turn"}}}}})}}}}}});
    // A disk slow to take the save: its temporary file is a named pipe, and the save cannot
    // open it until this reads it. Should the window wait for the save, the reader lets it
    // go after a while so the test can end.
    const fs::path held = temporary_path_for(data_dir_ / "state.json");
    std::atomic<bool> release{false};
    std::atomic<bool> released_late{false};
    std::atomic<bool> read{false};
    std::thread reader;
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        QQuickItem* input = named("composer_input", pane());
        ASSERT_TRUE(input);
        click(input);
        key(Qt::Key_A, Qt::ControlModifier);  // over the draft the description left
        type("Fix the footer");
        settle();
        ASSERT_EQ(::mkfifo(held.c_str(), 0600), 0);
        reader = std::thread([&] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            released_late = !release;
            const int fd = ::open(held.c_str(), O_RDONLY);
            char buffer[4096];
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
            }
            if (fd >= 0)
                ::close(fd);
            read = true;
        });
        key(Qt::Key_Return);
        const bool shown = wait_until([&] {
            return find_seen(pane(), [](QQuickItem* item) {
                       return item->objectName() == "message_text" &&
                              text_of(item) == "Fix the footer";
                   }) != nullptr;
        });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(released_late) << "the window waited for the save";
        release = true;
        // The save may start only after the frame: the window goes on meanwhile.
        EXPECT_TRUE(wait_until([&] { return read.load(); }));
        reader.join();
        open_gate(answer_gate);
        // The held save failed on the pipe; the next saves write what it held.
        EXPECT_TRUE(wait_until([&] {
            const std::optional<AppData> saved = read_state(data_dir_ / "state.json");
            return saved && saved->conversations[0].column == Column::InReview;
        }));
    });
    if (reader.joinable()) {
        release = true;
        reader.join();
    }
    const std::optional<Transcript> transcript =
        read_transcript(data_dir_ / "transcripts/c-a.json");
    ASSERT_TRUE(transcript);
    ASSERT_FALSE(transcript->items.empty());
    ASSERT_TRUE(transcript->items[0].get_if<UserItem>());
    EXPECT_EQ(transcript->items[0].get_if<UserItem>()->text, "Fix the footer");
    EXPECT_FALSE(fs::exists(held));
}

// The longest text any text item of the window holds: laid out whole, a text of one unbroken
// MiB holds the window for many seconds at every change.
int longest_text_item(QQuickItem* root) {
    int longest = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
            item->inherits("QQuickTextInput"))
            longest = std::max(longest, int(item->property("text").toString().size()));
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    return longest;
}

// A message of one unbroken MiB (a pasted base64 run): its draft shows at start, takes keys,
// is sent whole by Return and kept, and no text item lays it out whole meanwhile.
TEST_F(Screens, AMessageOfOneLongWordIsEditedSentAndKept) {
    std::string word;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; word.size() < (1u << 20); ++i)
        word += letters[(i * 7919) % letters.size()];
    AppData data = first_state();
    data.conversations[0].description = word;
    start_with(data);
    write_scenario(
        {{"acp",
          {{"on",
            {{"session/prompt", json::array({{{"result", {{"stopReason", "end_turn"}}}}})}}}}}});
    QString sent;
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        QQuickItem* input = named("composer_input", pane());
        ASSERT_TRUE(input);
        QQuickItem* composer = up_to(input, "text_empty");
        ASSERT_TRUE(composer);
        ASSERT_TRUE(wait_until(
            [&] { return composer->property("text").toString().size() == int(word.size()); }));
        // The input is as tall as the part it holds: its middle is far out of the box.
        EXPECT_LT(longest_text_item(root()), 64 * 1024) << "the draft is laid out whole";
        click(named("composer_box", pane()));
        type("xyz");
        settle();
        // Typed where the click put the caret (the word holds no "xyz" of its own).
        sent = composer->property("text").toString();
        ASSERT_EQ(sent.size(), int(word.size()) + 3);
        EXPECT_EQ(QString(sent).remove(QStringLiteral("xyz")).toStdString(), word);
        key(Qt::Key_Return);
        // Shown whole in the list, as one text or as the pieces of one.
        const auto shown_in = [&](const std::function<bool(QQuickItem*)>& is_list) {
            return wait_until([&] {
                QQuickItem* list = find_seen(pane(), is_list);
                return list && find_seen(list, [&](QQuickItem* item) {
                                   return item->property("text").toString() == sent ||
                                          item->property("content").toString() == sent;
                               }) != nullptr;
            });
        };
        EXPECT_TRUE(shown_in([](QQuickItem* item) {
            return item->inherits("QQuickListView") &&
                   item->property("conversation_pane").isValid();
        }));
        EXPECT_TRUE(composer->property("text_empty").toBool());
        settle();
        EXPECT_LT(longest_text_item(root()), 64 * 1024) << "the message is laid out whole";
        // The activity panel shows it too, and the window goes on answering.
        click(named("activity_button", pane()));
        EXPECT_TRUE(
            shown_in([](QQuickItem* item) { return item->objectName() == "activity_list"; }));
        settle();
        EXPECT_LT(longest_text_item(root()), 64 * 1024) << "the activity panel lays it out whole";
        click(named("activity_button", pane()));
        EXPECT_TRUE(wait_until([&] {
            const std::optional<Transcript> transcript =
                read_transcript(data_dir_ / "transcripts/c-a.json");
            return transcript && !transcript->items.empty() &&
                   transcript->items[0].get_if<UserItem>() &&
                   transcript->items[0].get_if<UserItem>()->text == sent.toStdString();
        })) << "the message was not kept";
    });
    bool prompted = false;
    for (const std::string& line : scenario_.received_lines()) {
        const json message = json::parse(line, nullptr, false);
        if (message.is_object() && message.value("method", "") == "session/prompt")
            prompted = message["params"]["prompt"][0]["text"] == sent.toStdString();
    }
    EXPECT_TRUE(prompted) << "the client was not sent the whole message";
}

TEST_F(Screens, BoardFormsKeepWhatWasTypedAcrossAViewSwitch) {
    start_with(first_state());
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the new-card form", [&] { click(named("column_new_card_button", board())); }},
        {"a card's editor",
         [&] {
             QQuickItem* alpha = card("Alpha");
             ASSERT_TRUE(alpha);
             hover(alpha);
             click(named("edit_button", alpha));
         }},
    };
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            choose_view("Kanban");
            ASSERT_TRUE(card("Alpha"));
            c.open();
            ASSERT_TRUE(focused("title_input", board()));
            key(Qt::Key_A, Qt::ControlModifier);
            type("Draft title");
            click(named("description_input", board()));
            key(Qt::Key_A, Qt::ControlModifier);
            type("Draft words");

            choose_view("Classic");
            EXPECT_TRUE(gone([&] { return card_now("Alpha"); }));
            choose_view("Kanban");
            QQuickItem* title = named("title_input", board());
            ASSERT_TRUE(title);
            EXPECT_EQ(text_of(title), "Draft title");
            EXPECT_EQ(text_of(named("description_input", board())), "Draft words");

            // Typing goes on where it was; Escape then drops the form.
            EXPECT_TRUE(focused("title_input", board()));
            type("!");
            EXPECT_EQ(text_of(title), "Draft title!");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("title_input", board()); }));
        }
    });
}

TEST_F(Screens, KeysAfterNewConversationGoToThePageInFront) {
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        click(named("composer_input", pane()));
        ASSERT_TRUE(focused("composer_input", pane()));
        click(named("new_conversation_button"));
        QQuickItem* page = named("new_conversation_layer");
        ASSERT_TRUE(page);
        EXPECT_TRUE(focused("path_field", page));
        type(work_.string());
        key(Qt::Key_Return);

        // The folder is taken and the pane comes with the keys in its composer.
        ASSERT_TRUE(wait_until([&] {
            QQuickItem* intro = named_now("intro_description", pane());
            return intro && text_of(intro).contains(QString::fromStdString(work_.string()));
        }));
        QQuickItem* composer = named("composer_input", pane());
        ASSERT_TRUE(composer);
        EXPECT_TRUE(focused("composer_input", pane()));
        EXPECT_EQ(text_of(composer), "");
        type("hi");
        EXPECT_EQ(text_of(composer), "hi");
    });
}

TEST_F(Screens, ANewConversationShowsInTheSidebarUnderItsClosedProject) {
    AppData data = first_state();
    data.projects[0].expanded = false;
    data.settings.selected_conversation.reset();
    start_with(data);
    const auto selected_row = [&] {
        return find_seen(named_now("sidebar"), [](QQuickItem* item) {
            return item->property("kind").toInt() == view::ConversationRow::Conversation &&
                   item->property("selected").toBool();
        });
    };
    const char* buttons[] = {"welcome_button", "new_conversation_button"};
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        for (const char* button : buttons) {
            SCOPED_TRACE(button);
            ASSERT_EQ(sidebar_row_now("Alpha"), nullptr);
            click(named(button));
            ASSERT_TRUE(named("new_conversation_layer"));
            EXPECT_TRUE(wait_until([&] { return selected_row() != nullptr; }));
            EXPECT_EQ(text_of(named("row_title", selected_row())), "New conversation");
            EXPECT_TRUE(sidebar_row("Alpha"));
            // General closed again for the next button.
            click(sidebar_row("General"));
            EXPECT_TRUE(gone([&] { return sidebar_row_now("Alpha"); }));
        }
    });
}

TEST_F(Screens, TheProjectMenuClosesOnAnyClick) {
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        choose_view("Kanban");
        click(named("filter_button", board()));
        QQuickItem* list = named("menu_list");
        ASSERT_TRUE(list);
        // Above the first entry, inside the menu.
        click_at(list, QPointF(list->width() / 2, 3));
        EXPECT_TRUE(gone([&] { return named_now("menu_list"); }));
    });
}

TEST_F(Screens, TheProjectMenuClosesWhenTheAccountLeaves) {
    const fs::path gate = scenario_.folder() / "turn.gate";
    const json status = testing::sent({{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}});
    const auto scenario = [&](bool signed_in) {
        return json{
            {"estado", {testing::session(signed_in), status}},
            {"acp",
             {{"on",
               {{"session/prompt",
                 {{{"wait_file", gate.string()}}, {{"result", {{"stopReason", "end_turn"}}}}}}}}}}};
    };
    write_scenario(scenario(true));
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        click(named("composer_input", pane()));
        type("hello");
        key(Qt::Key_Return);
        ASSERT_TRUE(with_text("Orilo is working", pane()));

        choose_view("Kanban");
        click(named("filter_button", board()));
        ASSERT_TRUE(named("menu_list"));
        // The session ends elsewhere: the check after the turn finds the account signed out.
        write_scenario(scenario(false));
        open_gate(gate);
        ASSERT_TRUE(wait_until([&] { return seen(named_now("sign_in_layer")); }));
        EXPECT_TRUE(gone([&] { return named_now("menu_list"); }));
    });
}

TEST_F(Screens, TheDetailsPopoverClosesWithItsPage) {
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        open_details();
        ASSERT_TRUE(focused("title_input", pane()));
        type("Stray");
        choose_view("Kanban");
        ASSERT_TRUE(card("Alpha"));
        choose_view("Classic");
        ASSERT_TRUE(wait_until([&] { return pane_title() == "Alpha"; }));
        EXPECT_EQ(named_now("title_input", pane()), nullptr);
        open_details();
        EXPECT_EQ(text_of(named("title_input", pane())), "Alpha");
    });
}

TEST_F(Screens, ACardsDeleteQuestionClosesWhenTheAccountLeaves) {
    start_with(first_state());
    run([&] {
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        choose_view("Kanban");
        QQuickItem* gamma = card("Gamma");
        ASSERT_TRUE(gamma);
        hover(gamma);
        click(named("trash", gamma));
        ASSERT_TRUE(named("keep_button", gamma));

        click(named("sign_out_button", named("account_row")));
        QQuickItem* sign_in = named("sign_in_button", named("sign_in_layer"));
        ASSERT_TRUE(sign_in);
        click(sign_in);
        ASSERT_TRUE(wait_until([&] { return signed_in_window(); }));
        gamma = card("Gamma");
        ASSERT_TRUE(gamma);
        EXPECT_FALSE(gamma->property("confirming").toBool());
        EXPECT_TRUE(named("trash", gamma));
    });
}

}  // namespace
}  // namespace orilo::app
