// What a screen reader hears of the real window without the user moving, and where the
// keyboard is left after each thing a user does: the events the window sends to assistive
// technology are recorded through Qt's update handler while the program is driven by keys
// (window_driver.h). A notification node shown is what a screen reader speaks unprompted;
// a focus event is what it reads after a key.

#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QQuickItem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rich_window.h"

namespace orilo::app {
namespace {

using json = nlohmann::json;

struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    QObject* object;
};

std::vector<Heard>* heard_now = nullptr;

void record(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (!heard_now || (type != QAccessible::ObjectShow && type != QAccessible::Focus &&
                       type != QAccessible::NameChanged))
        return;
    QAccessibleInterface* node = event->accessibleInterface();
    if (!node || !node->isValid())
        return;
    heard_now->push_back({type, node->role(), node->text(QAccessible::Name), event->object()});
}

// What a screen reader's arrival does: the platform's accessibility turns active, and the
// window's items send their events (without it Qt drops them before any handler).
void activate_accessibility() {
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* bridge = platform ? platform->accessibility() : nullptr)
        bridge->setActive(true);
    QAccessible::setActive(true);
}

json chunk(const std::string& text) {
    return {{"update",
             {{"sessionUpdate", "agent_message_chunk"},
              {"content", {{"type", "text"}, {"text", text}}}}}};
}

// The steps of each part, one after the other.
json joined(std::initializer_list<json> parts) {
    json all = json::array();
    for (const json& part : parts)
        for (const json& step : part)
            all.push_back(step);
    return all;
}

// A tool call whose permission request waits for its answer.
json ask_to_remove_build() {
    const json options = json::array({{{"kind", "allow_once"}, {"optionId", "yes"}},
                                      {{"kind", "reject_once"}, {"optionId", "no"}}});
    return json::array({
        {{"update",
          {{"sessionUpdate", "tool_call"},
           {"toolCallId", "t-ask"},
           {"title", "bash"},
           {"status", "pending"},
           {"rawInput", {{"command", "rm -rf build"}}}}}},
        {{"request", "session/request_permission"},
         {"await", true},
         {"params",
          {{"sessionId", "sess-1"},
           {"toolCall",
            {{"toolCallId", "t-ask"},
             {"title", "bash"},
             {"rawInput", {{"command", "rm -rf build"}}}}},
           {"options", options}}}},
    });
}

// An answer streamed in three pieces, and the end of the turn.
json answer_in_pieces() {
    return json::array({
        chunk("The build "),
        {{"sleep_ms", 40}},
        chunk("folder is "),
        {{"sleep_ms", 40}},
        chunk("gone."),
        {{"result", {{"stopReason", "end_turn"}}}},
    });
}

class ScreenReader : public RichWindow {
  protected:
    void SetUp() override {
        RichWindow::SetUp();
        heard_now = &heard_;
        previous_ = QAccessible::installUpdateHandler(record);
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(previous_);
        heard_now = nullptr;
        RichWindow::TearDown();
    }

    // A turn that asks before it runs a command and then answers in pieces; one that streams
    // until it is stopped; then asking turns again.
    json scenario() const {
        const json asking = joined({ask_to_remove_build(), answer_in_pieces()});
        const json stopped = json::array({chunk("Working on it"),
                                          {{"wait_for", "session/cancel"}},
                                          {{"result", {{"stopReason", "cancelled"}}}}});
        return {{"record", scenario_.record_path().string()},
                {"session_id", "sess-1"},
                {"estado",
                 {{{"wait_file", gate("checked").string()}},
                  testing::session(true),
                  testing::sent({{"event", "status"}, {"plan", "Pro"}, {"message", "ok"}})}},
                {"acp", {{"on", {{"session/prompt", json::array({asking, stopped, asking})}}}}}};
    }

    // The first conversation's turns wait for gates, so that they ask and end while another
    // conversation is shown: one asks and then answers, one fails.
    json elsewhere_scenario() const {
        const auto wait = [&](const char* name) {
            return json::array({{{"wait_file", gate(name).string()}}});
        };
        const json asking =
            joined({wait("asked"), ask_to_remove_build(), wait("answered"), answer_in_pieces()});
        const json failing =
            joined({wait("failed"),
                    json::array({{{"error", {{"code", -32603}, {"message", "internal"}}}}})});
        json commands = scenario();
        commands["acp"]["on"]["session/prompt"] = json::array({asking, failing});
        return commands;
    }

    // What was announced since `from`, in order.
    std::vector<std::string> announced(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < heard_.size(); ++i)
            if (heard_[i].type == QAccessible::ObjectShow &&
                heard_[i].role == QAccessible::Notification)
                out.push_back(heard_[i].name.toStdString());
        return out;
    }
    ::testing::AssertionResult announced_as(std::size_t from,
                                            const std::vector<std::string>& expected) const {
        wait_until([&] { return announced(from).size() >= expected.size(); });
        const std::vector<std::string> got = announced(from);
        if (got == expected)
            return ::testing::AssertionSuccess();
        std::string said;
        for (const std::string& text : got)
            said += "\n  \"" + text + "\"";
        return ::testing::AssertionFailure() << "announced:" << (said.empty() ? " nothing" : said);
    }

    QQuickItem* focused() const { return shown()->activeFocusItem(); }
    bool focus_within(const QQuickItem* item) const {
        for (const QQuickItem* at = focused(); at; at = at->parentItem())
            if (at == item)
                return true;
        return false;
    }
    // Tab (or Shift+Tab) until the item holds the focus; false when it never comes.
    bool tab_to(const QQuickItem* item, bool forward = true) {
        for (int i = 0; item && i < 400; ++i) {
            if (focused() == item)
                return true;
            key(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        }
        return item && focused() == item;
    }
    // The last focus event's node, as a screen reader reads it.
    const Heard* last_focus() const {
        for (auto at = heard_.rbegin(); at != heard_.rend(); ++at)
            if (at->type == QAccessible::Focus)
                return &*at;
        return nullptr;
    }

    std::vector<Heard> heard_;
    QAccessible::UpdateHandler previous_ = nullptr;
};

TEST_F(ScreenReader, ArrivalsAreSpokenOnceEachAndTheKeyboardStaysOnWhatIsShown) {
    write_commands(scenario());
    write_first_state();

    run([&] {
        std::size_t mark = 0;
        step("signed in", [&] {
            // As a screen reader does once the window is there.
            activate_accessibility();
            ASSERT_TRUE(with_text("Opening Orilo..."));
            mark = heard_.size();
            open_gate(gate("checked"));
            EXPECT_TRUE(announced_as(mark, {"ada@example.com"}));
            // The keyboard starts on the window's first control.
            QQuickItem* first = named("new_conversation_button");
            ASSERT_TRUE(first);
            EXPECT_TRUE(wait_until([&] { return focused() == first; }));
        });
        QQuickItem* pane = nullptr;
        step("opened", [&] {
            mark = heard_.size();
            click(sidebar_row("Everything at once"));
            pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(with_text("The agent stopped early.", pane));
            settle();
            // What was there already is not news.
            EXPECT_EQ(announced(mark), std::vector<std::string>{});
        });
        step("asked", [&] {
            click(named("composer_input", pane));
            mark = heard_.size();
            type("clean up");
            key(Qt::Key_Return);
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            EXPECT_TRUE(announced_as(mark, {"Orilo wants to run a command: rm -rf build"}));
            // Each answer says what it answers; Allow all, what else it does.
            const std::vector<std::pair<const char*, std::string>> buttons = {
                {"allow_button", "Orilo wants to run a command: rm -rf build"},
                {"allow_all_button",
                 "Orilo wants to run a command: rm -rf build\n"
                 "Allow all switches this conversation to auto."},
                {"deny_button", "Orilo wants to run a command: rm -rf build"},
            };
            for (const auto& [name, description] : buttons) {
                QAccessibleInterface* node =
                    QAccessible::queryAccessibleInterface(named(name, pane));
                ASSERT_TRUE(node) << name;
                EXPECT_EQ(node->text(QAccessible::Description).toStdString(), description) << name;
            }
        });
        step("allowed", [&] {
            QQuickItem* allow = named("allow_button", pane);
            QQuickItem* prompt = up_to(allow, "outcome_takes_focus");
            ASSERT_TRUE(prompt);
            ASSERT_TRUE(tab_to(allow, false));
            mark = heard_.size();
            key(Qt::Key_Return);
            // The keyboard lands on the line saying how it ended, not on nothing.
            QQuickItem* outcome = named("outcome_text", prompt);
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(wait_until([&] { return focused() == outcome; }));
            const Heard* read = last_focus();
            ASSERT_TRUE(read);
            EXPECT_EQ(read->name.toStdString(), "Allowed bash");
            // The answer streams in pieces; the end of the turn is said once.
            ASSERT_TRUE(with_text("The build folder is gone.", pane));
            EXPECT_TRUE(announced_as(mark, {"Orilo finished"}));
            // Tab goes on from where the answer was.
            key(Qt::Key_Tab);
            EXPECT_TRUE(focus_within(pane));
        });
        step("stopped", [&] {
            click(named("composer_input", pane));
            mark = heard_.size();
            type("again");
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("Working on it", pane));
            click(named("send_button", pane));
            ASSERT_TRUE(with_text("Stopped.", pane));
            // The stop says itself, once, instead of the end of the turn.
            EXPECT_TRUE(announced_as(mark, {"Stopped."}));
            settle();
            EXPECT_EQ(announced(mark), std::vector<std::string>{"Stopped."});
        });
        step("activity", [&] {
            QQuickItem* opener = named("activity_button", pane);
            ASSERT_TRUE(tab_to(opener, false));
            key(Qt::Key_Return);
            QQuickItem* close = named("activity_close", pane);
            ASSERT_TRUE(tab_to(close));
            key(Qt::Key_Return);
            // Back on the button that opened it, not on the hidden Close.
            EXPECT_TRUE(wait_until([&] { return focused() == opener; }));
        });
        step("row menu", [&] {
            QQuickItem* row = sidebar_row("Plan the week");
            ASSERT_TRUE(row);
            QQuickItem* more = named_now("more_button", row);
            ASSERT_TRUE(tab_to(more));
            key(Qt::Key_Return);
            QQuickItem* menu = menu_popup();
            ASSERT_TRUE(menu);
            EXPECT_TRUE(wait_until([&] { return focus_within(menu); }));
            // On its first entry, a button.
            QAccessibleInterface* entry =
                focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->role(), QAccessible::Button);
            EXPECT_EQ(focused(), named_now("rename_entry", menu));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));
            EXPECT_TRUE(wait_until([&] { return focused() == more; }));
        });
        step("card editor", [&] {
            click(with_text("Kanban", named("header")));
            QQuickItem* card = this->card("Plan the week");
            ASSERT_TRUE(card);
            QQuickItem* pencil = named_now("edit_icon_button", card);
            ASSERT_TRUE(tab_to(pencil));
            key(Qt::Key_Return);
            QQuickItem* title = named("title_input", named("board_layer"));
            ASSERT_TRUE(title);
            QQuickItem* editor = up_to(title, "can_save");
            ASSERT_TRUE(editor);
            EXPECT_TRUE(wait_until([&] { return focused() == title; }));
            // Tab goes round the form; Escape then closes it.
            for (int i = 0; i < 6; ++i) {
                key(Qt::Key_Tab);
                EXPECT_TRUE(focus_within(editor)) << "Tab " << i + 1 << " left the editor";
            }
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("title_input", named_now("board_layer")); }));
            click(with_text("Classic", named("header")));
        });
        step("usage", [&] {
            click(named("plan_usage_footer"));
            ASSERT_TRUE(wait_until(
                [&] { return text_of(named_now("status_line")).startsWith("Updated"); }));
            click(with_text("Classic", named("header")));
            ASSERT_TRUE(gone([&] { return named_now("status_line"); }));
            // While hidden, the label is not told each second of its age.
            mark = heard_.size();
            for (int change = 0; change < 2; ++change) {
                const QString was = qml_value("MainWindow.usage_updated_text").toString();
                ASSERT_TRUE(wait_until(
                    [&] { return qml_value("MainWindow.usage_updated_text").toString() != was; }));
            }
            for (std::size_t i = mark; i < heard_.size(); ++i)
                EXPECT_FALSE(heard_[i].type == QAccessible::NameChanged &&
                             heard_[i].name.startsWith("Updated"))
                    << heard_[i].name.toStdString();
        });
        step("settings", [&] {
            QQuickItem* opener = named("settings_button");
            ASSERT_TRUE(tab_to(opener));
            key(Qt::Key_Return);
            QQuickItem* page = named("settings_flickable");
            ASSERT_TRUE(page);
            // The page's first control holds the keyboard.
            EXPECT_TRUE(wait_until([&] { return focus_within(page); }));
            QQuickItem* language = named("language_button", page);
            ASSERT_TRUE(language);
            EXPECT_EQ(focused(), language);
            // The path field is read as a part of the page, not of a hidden dialog.
            QAccessibleInterface* field =
                QAccessible::queryAccessibleInterface(named("path_input"));
            ASSERT_TRUE(field);
            QAccessibleInterface* above = field->parent();
            ASSERT_TRUE(above);
            EXPECT_NE(above->role(), QAccessible::Dialog);
            EXPECT_GE(above->indexOfChild(field), 0);
            // The language list takes the keyboard; a language chosen gives it back.
            key(Qt::Key_Return);
            QQuickItem* menu = named("language_menu", page);
            ASSERT_TRUE(menu);
            EXPECT_TRUE(wait_until([&] { return focus_within(menu); }));
            QQuickItem* spanish = up_to(with_text("Español", menu), "in_use");
            ASSERT_TRUE(tab_to(spanish));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
            EXPECT_TRUE(wait_until([&] { return focused() == named_now("language_button"); }));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("settings_flickable"); }));
        });
        step("asked (es)", [&] {
            click(named("composer_input", pane));
            mark = heard_.size();
            type("otra vez");
            key(Qt::Key_Return);
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            EXPECT_TRUE(announced_as(mark, {"Orilo quiere ejecutar un comando: rm -rf build"}));
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(allow);
            ASSERT_TRUE(node);
            EXPECT_EQ(node->text(QAccessible::Description).toStdString(),
                      "Orilo quiere ejecutar un comando: rm -rf build");
            click(allow);
            EXPECT_TRUE(announced_as(
                mark, {"Orilo quiere ejecutar un comando: rm -rf build", "Orilo ha terminado"}));
        });
    });
}

TEST_F(ScreenReader, NewsOfAConversationNotShownIsSpokenOnceWithItsTitle) {
    write_commands(elsewhere_scenario());
    write_first_state();

    run([&] {
        std::size_t mark = 0;
        QQuickItem* pane = nullptr;
        const auto show = [&](const QString& title) {
            click(sidebar_row(title));
            settle();
        };
        const auto send_and_leave = [&](const char* message) {
            show("Everything at once");
            pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            click(named("composer_input", pane));
            type(message);
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text(message, pane));
            show("Plan the week");
            mark = heard_.size();
        };
        step("signed in", [&] {
            activate_accessibility();
            ASSERT_TRUE(with_text("Opening Orilo..."));
            mark = heard_.size();
            open_gate(gate("checked"));
            EXPECT_TRUE(announced_as(mark, {"ada@example.com"}));
        });
        const std::string asked =
            "In “Everything at once”, Orilo wants to run a command: rm -rf build";
        step("asked elsewhere", [&] {
            send_and_leave("clean up");
            open_gate(gate("asked"));
            EXPECT_TRUE(announced_as(mark, {asked}));
        });
        step("finished elsewhere", [&] {
            show("Everything at once");
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            // The prompt was told already: opening its conversation is not news.
            EXPECT_EQ(announced(mark), std::vector<std::string>{asked});
            click(allow);
            ASSERT_TRUE(with_text("Allowed bash", pane));
            show("Plan the week");
            mark = heard_.size();
            open_gate(gate("answered"));
            EXPECT_TRUE(announced_as(mark, {"“Everything at once”: Orilo finished"}));
            // Said once for the turn, not once for each piece of the answer.
            settle();
            EXPECT_EQ(announced(mark),
                      std::vector<std::string>{"“Everything at once”: Orilo finished"});
        });
        step("failed elsewhere", [&] {
            send_and_leave("again");
            open_gate(gate("failed"));
            EXPECT_TRUE(announced_as(
                mark, {"“Everything at once”: The answer failed. Try again in a moment."}));
        });
    });
}

}  // namespace
}  // namespace orilo::app
