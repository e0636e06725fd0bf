// What a screen reader says of the window's controls beyond their names, read through the
// accessibility API of the real program in its main states: which choice is made, which switch
// is on, which row is open or selected, what a repeated button acts on and which field is which.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <chrono>
#include <string>

#include "rich_window.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;

class ReadWindow : public RichWindow {
  protected:
    static QAccessibleInterface* node(QQuickItem* item) {
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    static QAccessible::State state_of(QQuickItem* item) {
        QAccessibleInterface* found = node(item);
        return found ? found->state() : QAccessible::State();
    }
    static std::string text_of_node(QQuickItem* item, QAccessible::Text kind) {
        QAccessibleInterface* found = node(item);
        return found ? found->text(kind).toStdString() : "<no node>";
    }
    static QAccessible::Role role_of(QQuickItem* item) {
        QAccessibleInterface* found = node(item);
        return found ? found->role() : QAccessible::NoRole;
    }

    // A choice among options: its role, and exactly the chosen one checked.
    struct Choice {
        const char* option;
        bool checked;
    };
    void expect_choices(QQuickItem* within, const char* property,
                        std::initializer_list<Choice> choices, QAccessible::Role role) {
        for (const Choice& choice : choices) {
            SCOPED_TRACE(choice.option);
            QQuickItem* option =
                up_to(with_text(QString::fromUtf8(choice.option), within), property);
            ASSERT_TRUE(option);
            EXPECT_EQ(role_of(option), role);
            EXPECT_TRUE(state_of(option).checkable);
            EXPECT_EQ(bool(state_of(option).checked), choice.checked);
        }
    }

    // The row layer of a sidebar row, the node a reader meets.
    QQuickItem* row_node(const QString& title) { return named("row_layer", sidebar_row(title)); }

    void expect_expanded(QQuickItem* item, bool expanded) {
        const QAccessible::State state = state_of(item);
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(bool(state.expanded), expanded);
        EXPECT_EQ(bool(state.collapsed), !expanded);
    }
};

TEST_F(ReadWindow, ChoicesStatesAndWhatRepeatedControlsActOn) {
    // The status answer carries the month's usage, which the sidebar's footer shows.
    nlohmann::json client = commands(true);
    for (nlohmann::json& answer : client["estado"])
        if (answer.contains("send") && answer["send"].value("event", "") == "status")
            answer["send"]["month_pct"] = 64;
    write_commands(client);
    write_first_state();
    open_gate(gate("checked"));

    run([&] {
        QAccessible::setActive(true);
        step("sidebar", [&] {
            QQuickItem* header = row_node("General");
            ASSERT_TRUE(header);
            expect_expanded(header, true);
            click(header);
            EXPECT_TRUE(wait_until([&] { return !state_of(header).expanded; }, 2s));
            expect_expanded(header, false);
            click(header);
            ASSERT_TRUE(wait_until([&] { return state_of(header).expanded; }, 2s));

            click(sidebar_row("Everything at once"));
            QQuickItem* chosen = row_node("Everything at once");
            QQuickItem* other = row_node("Plan the week");
            ASSERT_TRUE(wait_until([&] { return state_of(chosen).selected; }, 2s));
            EXPECT_TRUE(state_of(chosen).selectable);
            EXPECT_TRUE(state_of(other).selectable);
            EXPECT_FALSE(state_of(other).selected);
            EXPECT_FALSE(state_of(header).selectable);
            // The buttons of a row name it.
            EXPECT_EQ(text_of_node(named("more_button", sidebar_row("Plan the week")),
                                   QAccessible::Description),
                      "Plan the week");
            EXPECT_EQ(
                text_of_node(named("add_button", sidebar_row("Website")), QAccessible::Description),
                "Website");
        });
        step("transcript", [&] {
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            expect_choices(pane, "option_index", {{"Ask", true}, {"Edits", false}, {"Auto", false}},
                           QAccessible::RadioButton);
            click(with_text("Auto", pane));
            ASSERT_TRUE(wait_until(
                [&] { return state_of(up_to(with_text("Auto", pane), "option_index")).checked; },
                2s));
            expect_choices(pane, "option_index", {{"Ask", false}, {"Edits", false}, {"Auto", true}},
                           QAccessible::RadioButton);

            QQuickItem* tool = named("tool_header_area", up_to(with_text("ls", pane), "row"));
            ASSERT_TRUE(tool);
            expect_expanded(tool, false);
            click(tool);
            EXPECT_TRUE(wait_until([&] { return state_of(tool).expanded; }, 2s));

            EXPECT_EQ(text_of_node(named("copy_button", pane), QAccessible::Description),
                      "Here is the plan, with make and a guide.");
        });
        step("board", [&] {
            QQuickItem* header = named("header");
            expect_choices(header, "modelData", {{"Classic", true}, {"Kanban", false}},
                           QAccessible::RadioButton);
            click(with_text("Kanban", header));
            ASSERT_TRUE(wait_until([&] { return card_now("Ship the logo") != nullptr; }));
            expect_choices(header, "modelData", {{"Classic", false}, {"Kanban", true}},
                           QAccessible::RadioButton);
            // A card says its column; its pencil names it.
            struct CardCase {
                const char* title;
                const char* column;
            };
            for (const CardCase& c :
                 {CardCase{"Plan the week", "To do"}, CardCase{"Everything at once", "In progress"},
                  CardCase{"Fix the footer", "In review"}, CardCase{"Ship the logo", "Done"}}) {
                SCOPED_TRACE(c.title);
                QQuickItem* card = this->card(QString::fromUtf8(c.title));
                ASSERT_TRUE(card);
                EXPECT_EQ(text_of_node(named("card_layer", card), QAccessible::Description),
                          c.column);
                EXPECT_EQ(
                    text_of_node(card->findChild<QQuickItem*>(QStringLiteral("edit_icon_button")),
                                 QAccessible::Description),
                    c.title);
            }
            EXPECT_EQ(text_of_node(named("column_new_card_button"), QAccessible::Description),
                      "To do");
            EXPECT_EQ(text_of_node(named("lane_new_card_button"), QAccessible::Description),
                      "General row");
        });
        step("usage", [&] {
            click(with_text("Classic", named("header")));
            QQuickItem* percent = named("plan_usage_percent", named("plan_usage_footer"));
            ASSERT_TRUE(percent);
            QQuickItem* footer = up_to(percent, "has_report");
            const std::string figure = text_of(percent).toStdString();
            EXPECT_EQ(figure, "64 %");
            EXPECT_EQ(text_of_node(footer, QAccessible::Description), figure);
        });
        step("settings", [&] {
            click(named("settings_button"));
            ASSERT_TRUE(named("settings_flickable"));
            struct SwitchCase {
                const char* name;
                bool on;
            };
            for (const SwitchCase& s : {SwitchCase{"reduce_motion_switch", true},
                                        SwitchCase{"terminal_command_switch", false}}) {
                SCOPED_TRACE(s.name);
                QQuickItem* item = named(s.name);
                EXPECT_EQ(role_of(item), QAccessible::CheckBox);
                EXPECT_EQ(bool(state_of(item).checked), s.on);
            }
            EXPECT_EQ(text_of_node(named("path_input"), QAccessible::Name), "orilo code binary");
            QQuickItem* language = named("language_button");
            EXPECT_EQ(text_of_node(language, QAccessible::Value), "English");
            expect_expanded(language, false);
            click(language);
            QQuickItem* menu = named("language_menu");
            ASSERT_TRUE(with_text("Español", menu));
            expect_expanded(language, true);
            expect_choices(menu, "in_use", {{"English", true}, {"Español", false}},
                           QAccessible::RadioButton);
            click(with_text("Español", menu));
            ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
            EXPECT_EQ(text_of_node(named("language_button"), QAccessible::Value), "Español");
            EXPECT_EQ(text_of_node(named("path_input"), QAccessible::Name),
                      "Binario de orilo code");
            key(Qt::Key_Escape);
        });
        step("spanish", [&] {
            QQuickItem* header = named("header");
            click(with_text("Kanban", header));
            ASSERT_TRUE(wait_until([&] { return card_now("Ship the logo") != nullptr; }));
            EXPECT_EQ(text_of_node(named("column_new_card_button"), QAccessible::Description),
                      "Por hacer");
            EXPECT_EQ(text_of_node(named("lane_new_card_button"), QAccessible::Description),
                      "Fila General");
            click(with_text("Clásica", header));
            click(named("new_conversation_button"));
            ASSERT_TRUE(named("new_conversation_layer"));
            EXPECT_EQ(text_of_node(named("path_field"), QAccessible::Name),
                      "Elige una carpeta de trabajo");
        });
    });
}

}  // namespace
}  // namespace orilo::app
