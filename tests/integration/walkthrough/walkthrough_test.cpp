// The whole program as a user meets it: the real window and controller run as main() runs them,
// on a data folder of their own, with the fake client as `orilo` on PATH. Everything is done
// with the mouse and the keyboard on the window; item properties are only read, to find what
// to click and to check what is shown. Each step prints how long it took.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/program.h"
#include "fake_orilo_scenario.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "support/qt_app_environment.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"
#include "view/sidebar_rows.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new testing_support::QtAppEnvironment("walkthrough_test"));

template <typename Condition>
bool wait_until(Condition condition, std::chrono::milliseconds limit = 15s) {
    return testing_support::wait_until(condition, limit);
}

using testing::sent;
using testing::session;

json delta(std::string text) {
    return {{"notify", "orilo/assistant-delta"},
            {"params", {{"sessionId", "sess-1"}, {"text", std::move(text)}}}};
}
json update(json value) {
    return {{"update", std::move(value)}};
}
json tool_call(const std::string& id, const std::string& command) {
    return update({{"sessionUpdate", "tool_call"},
                   {"toolCallId", id},
                   {"title", "bash"},
                   {"rawInput", {{"command", command}}}});
}
json tool_done(const std::string& id) {
    return update(
        {{"sessionUpdate", "tool_call_update"}, {"toolCallId", id}, {"status", "completed"}});
}

const std::string kAnswerStart = "Here is how to list it again:\n\n```sh\nls -l\n";
const std::string kAnswerEnd = "```\n\nThe folder holds **notes.txt**.";
const std::string kAnswer = kAnswerStart + kAnswerEnd;

// Whether a user can see the item: shown, and not faded out along its chain.
bool seen(const QQuickItem* item) {
    if (!item || !item->isVisible())
        return false;
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return false;
    }
    return true;
}

// The first seen item under root (depth first, in the order drawn) for which pick holds.
QQuickItem* find_seen(QQuickItem* root, const std::function<bool(QQuickItem*)>& pick) {
    if (!seen(root))
        return nullptr;
    if (pick(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = find_seen(child, pick))
            return found;
    }
    return nullptr;
}

QString text_of(const QObject* item) {
    return item ? item->property("text").toString() : QString();
}

// The nearest item above that has the property.
QQuickItem* up_to(QQuickItem* item, const char* property) {
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->property(property).isValid())
            return at;
    }
    return nullptr;
}

class Walkthrough : public ::testing::Test {
  protected:
    void SetUp() override {
        bin_ = dir_.folder("bin");
        fs::copy_file(FAKE_ORILO_PATH, bin_ / "orilo");
        const fs::path browser = dir_.file("browser", "#!/bin/sh\nexit 0\n");
        fs::permissions(browser, fs::perms::owner_all);
        work_ = dir_.folder("project");
        std::ofstream(work_ / "notes.txt") << "a note\n";
        data_dir_ = dir_.folder("data");
        const auto [name, value] = scenario_.environment();
        setenv(name.c_str(), value.c_str(), 1);
        setenv("PATH", (bin_.string() + ":/usr/bin:/bin").c_str(), 1);
        setenv("HOME", dir_.folder("home").c_str(), 1);
        setenv("BROWSER", browser.c_str(), 1);
        setenv("ORILO_DOZODUV_DATA_DIR", data_dir_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("BROWSER");
        unsetenv("ORILO_DOZODUV_DATA_DIR");
    }

    // What every run of the fake client does from now on.
    void write_scenario(bool signed_in) {
        const json options = json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                          {{"kind", "reject_once"}, {"optionId", "no"}}});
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
        const fs::path next = dir_ / "scenario.next";
        std::ofstream(next) << commands.dump();
        fs::rename(next, scenario_.scenario_path());
    }
    fs::path signed_in_gate() const { return scenario_.folder() / "signed-in.gate"; }
    fs::path working_gate() const { return scenario_.folder() / "working.gate"; }
    fs::path answer_gate() const { return scenario_.folder() / "answer.gate"; }
    static void open_gate(const fs::path& gate) { std::ofstream(gate) << ""; }

    // A signed-out start with one older conversation in General; motion off, so nothing waits
    // for an animation.
    void write_first_state() {
        AppData data;
        data.projects = {{"general", "General", 1, true}};
        Conversation old;
        old.id = "c-old";
        old.project_id = "general";
        old.title = "Old notes";
        old.title_set = true;
        old.workdir = work_.string();
        old.created_at = 1000;
        old.updated_at = 1000;
        data.conversations = {old};
        data.settings.language = "en";
        data.settings.reduced_motion = true;
        data.settings.keep_terminal_orilo = false;
        data.settings.path_hint_dismissed = true;
        ASSERT_TRUE(write_state(data_dir_ / "state.json", data));
        fs::create_directories(data_dir_ / "transcripts");
        ASSERT_TRUE(write_transcript(data_dir_ / "transcripts" / "c-old.json",
                                     Transcript{{Item(UserItem{"an old question", 1000})}}));
    }

    // Runs the program as main() does; `drive` runs once the window is up, and the window is
    // closed after it, whatever happened.
    void run(const std::function<void()>& drive) {
        ProgramHooks hooks;
        hooks.before_run = [&](ui::MainWindow& window) {
            window_ = &window;
            QTimer::singleShot(0, window.window(), [&] {
                if (QTest::qWaitForWindowExposed(shown()))
                    drive();
                else
                    ADD_FAILURE() << "the window was never shown";
                shown()->close();
            });
        };
        const Status<std::string> ran = run_program(hooks);
        window_ = nullptr;
        EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    }

    void step(const std::string& label, const std::function<void()>& body) {
        if (::testing::Test::HasFatalFailure())
            return;
        const auto began = std::chrono::steady_clock::now();
        body();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - began);
        std::printf("[ step %s ] %lld ms\n", label.c_str(), static_cast<long long>(took.count()));
        std::fflush(stdout);
        shot(label);
    }

    // With ORILO_WALKTHROUGH_SHOTS set to a folder, a picture of the window after each step.
    void shot(const std::string& label) {
        const char* folder = std::getenv("ORILO_WALKTHROUGH_SHOTS");
        if (!folder || !*folder)
            return;
        shown()->grabWindow().save(
            QString::fromStdString((fs::path(folder) / ("step-" + label + ".png")).string()));
    }

    QQuickWindow* shown() const { return window_->window(); }
    QQuickItem* root() const { return shown()->contentItem(); }

    QQuickItem* named_now(const QString& name, QQuickItem* within = nullptr) const {
        return find_seen(within ? within : root(),
                         [&](QQuickItem* item) { return item->objectName() == name; });
    }
    QQuickItem* text_now(const QString& text, QQuickItem* within = nullptr) const {
        return find_seen(within ? within : root(), [&](QQuickItem* item) {
            return item->property("text").toString() == text && item->width() > 0;
        });
    }
    // The seen item of that name once it is there and laid out, or null.
    QQuickItem* named(const QString& name, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        wait_until([&] {
            found = named_now(name, within);
            return found && found->width() > 0 && found->height() > 0;
        });
        return found;
    }
    QQuickItem* with_text(const QString& text, QQuickItem* within = nullptr) const {
        QQuickItem* found = nullptr;
        wait_until([&] { return (found = text_now(text, within)) != nullptr; });
        return found;
    }
    bool gone(const std::function<QQuickItem*()>& find) const {
        return wait_until([&] { return find() == nullptr; });
    }

    QPoint middle(const QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Lets the window draw what it has changed, so layouts are settled where a user would see
    // them before the pointer aims at an item: on a loaded machine a row laid out again by the
    // last step may not have been polished yet.
    void settle() const {
        bool drawn = false;
        const QMetaObject::Connection connection =
            QObject::connect(shown(), &QQuickWindow::frameSwapped, [&] { drawn = true; });
        shown()->update();
        wait_until([&] { return drawn; });
        QObject::disconnect(connection);
    }
    void hover(const QQuickItem* item) const {
        settle();
        QTest::mouseMove(shown(), middle(item));
    }
    void click(const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        hover(item);
        QTest::mouseClick(shown(), button, {}, middle(item));
    }
    void type(const std::string& text) const {
        for (const char c : text)
            QTest::keyClick(shown(), c);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::keyClick(shown(), k, modifiers);
    }

    // A value of the window's QML globals (Theme, WindowState), read in its own engine.
    QVariant qml_value(const QString& expression) const {
        QQmlComponent reader(qmlEngine(root()));
        reader.setData(
            ("import QtQml\nimport Orilo\nQtObject { property var value: " + expression + " }")
                .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> read(reader.create());
        return read ? read->property("value") : QVariant();
    }

    // The seen item under the layer named so that holds a `key` property and a title text
    // (objectName `title_name`) reading `title`, or null.
    QQuickItem* titled_now(const QString& layer_name, const QString& title_name,
                           const QString& title, const char* key) const {
        QQuickItem* layer = named_now(layer_name);
        if (!layer)
            return nullptr;
        QQuickItem* title_text = find_seen(layer, [&](QQuickItem* item) {
            return item->objectName() == title_name && text_of(item) == title;
        });
        return title_text ? up_to(title_text, key) : nullptr;
    }
    // The sidebar row whose title reads so, or null.
    QQuickItem* sidebar_row_now(const QString& title) const {
        return titled_now("sidebar", "row_title", title, "kind");
    }
    QQuickItem* sidebar_row(const QString& title) const {
        QQuickItem* found = nullptr;
        wait_until([&] { return (found = sidebar_row_now(title)) != nullptr; });
        return found;
    }
    // The board's card of that title, or null.
    QQuickItem* card_now(const QString& title) const {
        return titled_now("board_layer", "title_text", title, "card_id");
    }
    // The popup item of the open row menu or delete question.
    QQuickItem* menu_popup() const { return named("menu_layer"); }

    testing_support::TempDir dir_;
    testing::FakeOriloScenario scenario_;
    fs::path bin_, work_, data_dir_;
    ui::MainWindow* window_ = nullptr;
};

TEST_F(Walkthrough, FromSigningInToStartingAgainOnTheSameData) {
    write_scenario(false);
    write_first_state();
    const QString folder = QString::fromStdString(work_.string());
    const QSize resized(1100, 700);

    run([&] {
        step("1", [&] {
            // Signed out: the sign-in page covers the window, which takes no input.
            QQuickItem* layer = named("sign_in_layer");
            ASSERT_TRUE(layer);
            QQuickItem* sign_in = named("sign_in_button", layer);
            ASSERT_TRUE(sign_in);
            EXPECT_TRUE(with_text("Sign in to Orilo", layer));
            EXPECT_FALSE(named_now("window_content")->isEnabled());
            click(sign_in);

            // The waiting step, until the browser's sign-in comes back.
            QQuickItem* waiting = named("authorization_wait_step", layer);
            ASSERT_TRUE(waiting);
            EXPECT_TRUE(with_text("Finish in your browser", layer));
            EXPECT_TRUE(with_text("Waiting for the authorization", waiting));
            EXPECT_TRUE(named("cancel_sign_in_button", waiting));
            QQuickItem* address = named("sign_in_address_field", waiting);
            ASSERT_TRUE(address);
            EXPECT_TRUE(wait_until([&] {
                return text_of(address) == "https://orilo.example/a?c=1";
            })) << text_of(address).toStdString();
            shot("1-waiting");
            write_scenario(true);
            open_gate(signed_in_gate());

            ASSERT_TRUE(wait_until([&] { return !seen(layer); }));
            EXPECT_TRUE(named_now("window_content")->isEnabled());
            EXPECT_TRUE(with_text("ada@example.com", named("account_row")));
        });

        step("2", [&] {
            QQuickItem* button = named("new_conversation_button");
            ASSERT_TRUE(button);
            click(button);
            QQuickItem* page = named("new_conversation_layer");
            ASSERT_TRUE(page);
            QQuickItem* path = named("path_field", page);
            ASSERT_TRUE(path);
            click(path);
            type(work_.string());
            key(Qt::Key_Return);

            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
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
                message = find_seen(pane, [](QQuickItem* item) {
                    return item->objectName() == "message_text" && text_of(item) == "hello";
                });
                return message != nullptr;
            }));
            EXPECT_TRUE(with_text("Orilo is working", pane));
            open_gate(working_gate());
            EXPECT_TRUE(gone([&] { return text_now("Orilo is working", pane); }));

            // The agent asks before its second command; the first has run and shows its output
            // once its header is clicked.
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            EXPECT_TRUE(with_text("Orilo wants to run a command", pane));
            shot("3-permission");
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
                return find_seen(output, [](QQuickItem* item) {
                    return text_of(item).startsWith("notes.txt") && item->height() > 0;
                });
            }));

            click(allow);
            QQuickItem* outcome = named("outcome_text", pane);
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(text_of(outcome).startsWith("Allowed")) << text_of(outcome).toStdString();
            EXPECT_TRUE(gone([&] { return named_now("allow_button", pane); }));

            // The answer streams in with its mark; the code block shows with its language.
            const auto marked = [&] {
                const QQuickItem* mark = named_now("streaming_mark", pane);
                return mark && mark->property("item").value<QObject*>();
            };
            EXPECT_TRUE(wait_until(marked));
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
            EXPECT_TRUE(wait_until([&] {
                return QGuiApplication::clipboard()->text() == QString::fromStdString(kAnswer);
            })) << QGuiApplication::clipboard()->text().toStdString();
            EXPECT_TRUE(sidebar_row("hello"));
        });

        step("4", [&] {
            click(with_text("Kanban", named("header")));
            QQuickItem* board = named("board_layer");
            ASSERT_TRUE(board);
            QQuickItem* card = nullptr;
            ASSERT_TRUE(wait_until([&] { return (card = card_now("hello")) != nullptr; }));
            // In review, drawn with that column's stripe.
            EXPECT_EQ(card->property("column").toInt(), int(Column::InReview));
            QQuickItem* stripe = named("stripe", card);
            ASSERT_TRUE(stripe);
            EXPECT_EQ(stripe->property("color").value<QColor>(),
                      qml_value("Theme.success").value<QColor>());
            QQuickItem* review = named("lane_column_2", board);
            QQuickItem* done = named("lane_column_3", board);
            ASSERT_TRUE(review && done);
            const QPointF in_review = review->mapFromScene(middle(card));
            EXPECT_TRUE(review->contains(in_review));
            shot("4-in-review");

            // Dragged to Done.
            settle();
            const QPoint from = middle(card);
            const QPoint to(done->mapToScene(QPointF(done->width() / 2, 0)).toPoint().x(),
                            from.y());
            QTest::mouseMove(shown(), from);
            QTest::mousePress(shown(), Qt::LeftButton, {}, from);
            constexpr int kMoves = 12;
            for (int i = 1; i <= kMoves; ++i)
                QTest::mouseMove(shown(), from + (to - from) * i / kMoves);
            QTest::mouseRelease(shown(), Qt::LeftButton, {}, to);
            ASSERT_TRUE(wait_until([&] {
                QQuickItem* moved = card_now("hello");
                return moved && moved->property("column").toInt() == int(Column::Done) &&
                       done->contains(done->mapFromScene(middle(moved)));
            }));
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
            key(Qt::Key_A, Qt::ControlModifier);
            type("Greeting");
            key(Qt::Key_Return);
            EXPECT_TRUE(sidebar_row("Greeting"));
            EXPECT_TRUE(gone([&] { return sidebar_row_now("hello"); }));

            // The older conversation deleted through its confirmation.
            QQuickItem* old = sidebar_row("Old notes");
            ASSERT_TRUE(old);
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
            ASSERT_TRUE(wait_until([&] { return root()->size() == QSizeF(resized); }));
        });
    });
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
    ASSERT_EQ(transcript->items.size(), 5u);
    EXPECT_EQ(transcript->items[0].get_if<UserItem>()->text, "hello");
    ASSERT_TRUE(transcript->items[1].is<ToolItem>());
    EXPECT_EQ(transcript->items[1].get_if<ToolItem>()->output, "notes.txt\n");
    EXPECT_EQ(transcript->items[1].get_if<ToolItem>()->status, ToolStatus::Done);
    ASSERT_TRUE(transcript->items[3].is<ApprovalItem>());
    EXPECT_EQ(transcript->items[3].get_if<ApprovalItem>()->state, ApprovalState::Allowed);
    ASSERT_TRUE(transcript->items[4].is<AssistantItem>());
    EXPECT_EQ(transcript->items[4].get_if<AssistantItem>()->text, kAnswer);
    // The raw files say the same in their own words.
    std::ifstream state_file(data_dir_ / "state.json");
    const json state = json::parse(state_file);
    EXPECT_EQ(state["settings"]["language"], "es");
    EXPECT_EQ(state["conversations"][0]["column"], "done");

    // Started again on the same data folder: everything as it was left.
    run([&] {
        step("7b", [&] {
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
            EXPECT_TRUE(with_text("hello", pane));
            EXPECT_TRUE(named("copy_button", pane));
            EXPECT_TRUE(with_text("Copiar", named("copy_button", pane)));
            EXPECT_TRUE(named("outcome_text", pane));
        });
    });

    // The second run saved what it was given back unchanged.
    const std::optional<AppData> again = read_state(data_dir_ / "state.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->conversations, saved->conversations);
    EXPECT_EQ(again->settings.language, "es");
    EXPECT_TRUE(again->settings.dark);
    ASSERT_TRUE(again->settings.window);
    EXPECT_EQ(again->settings.window->width, std::uint32_t(resized.width()));
    EXPECT_EQ(again->settings.window->height, std::uint32_t(resized.height()));
    EXPECT_EQ(read_transcript(data_dir_ / "transcripts" / (kept.id + ".json")), transcript);
}

}  // namespace
}  // namespace orilo::app
