// What a screen reader says of the window's controls beyond their names, read through the
// accessibility API of the real program in its main states: which choice is made, which switch
// is on, which row is open or selected, what a repeated button acts on and which field is which.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <chrono>
#include <string>
#include <vector>

#include "rich_window.h"

namespace orilo::app {
namespace {

using namespace std::chrono_literals;

// Reads the accessibility nodes of the running window and compares what they tell with the
// options, rows, buttons and text on show. ReadWindow goes from a Qt Quick item to its node and
// takes the node's state, texts and role; its expect methods check options and things that open.
// ReadAnswer adds a walk over the node tree and over the lines of a text, so that a long answer is
// compared block by block. Both tests write the client's answers and the first state before run(),
// then click and check inside its callback, where later checks rely on the view and language that
// earlier clicks left.
class ReadWindow : public RichWindow {
  protected:
    // Null for a null item, as for an item without an interface, so the helpers below take the
    // result of a failed lookup without a check of their own.
    static QAccessibleInterface* node(QQuickItem* item) {
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    }
    // Without a node the state has all its flags clear. An expectation that a flag is clear
    // therefore also holds for a missing item: assert the item first, or expect a set flag beside
    // it.
    static QAccessible::State state_of(QQuickItem* item) {
        QAccessibleInterface* found = node(item);
        return found ? found->state() : QAccessible::State();
    }
    // The marker keeps a missing node apart from a node whose text is empty, and shows up in the
    // failure message.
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
    // The text only leads to the option: role and state are read from the item that up_to finds
    // for it by the property. Options not listed in choices are not looked at, so a caller lists
    // the unchosen ones too. A failed ASSERT leaves this method only, and the calling test goes
    // on.
    void expect_choices(QQuickItem* within, const char* property,
                        std::initializer_list<Choice> choices, QAccessible::Role role) {
        for (const Choice& choice : choices) {
            SCOPED_TRACE(choice.option);
            QQuickItem* option =
                up_to(with_text(QString::fromUtf8(choice.option), within), property);
            ASSERT_TRUE(option);
            EXPECT_EQ(role_of(option), role);
            EXPECT_TRUE(state_of(option).checkable);
            // The state's flags are one-bit integer fields; the cast makes both sides bool.
            EXPECT_EQ(bool(state_of(option).checked), choice.checked);
        }
    }

    // The row layer of a sidebar row, the node a reader meets.
    QQuickItem* row_node(const QString& title) { return named("row_layer", sidebar_row(title)); }

    // Expanded and collapsed are separate flags, so both are checked: a node that sets neither, or
    // both, fails. A missing item fails at expandable, whichever way it was expected.
    void expect_expanded(QQuickItem* item, bool expanded) {
        const QAccessible::State state = state_of(item);
        EXPECT_TRUE(state.expandable);
        EXPECT_EQ(bool(state.expanded), expanded);
        EXPECT_EQ(bool(state.collapsed), !expanded);
    }
};

// An answer of every block kind, with a paragraph and a heading long enough to wrap.
const std::string kLongAnswer =
    "The notes folder holds three files. The first is a list of tasks for the week, the second "
    "a summary of the last meeting, and the third a draft of the release notes that still "
    "needs a review before Friday (see the [release guide](https://orilo.example/guide)), when "
    "the whole team meets again to decide what ships and "
    "what waits for the next release.\n\n"
    "- read the notes\n- write the summary\n\n"
    "### A heading long enough to run over more than one line of the reading column of the "
    "conversation pane in this window\n\n"
    "> Quoted words\n\n"
    "```python\nprint(\"hello\")\n```\n";

// Reads an answer the way a reader meets it: read_below lists the nodes in order, find_node picks
// one by role and name, and lines_of with expect_drawn_lines steps through a text and compares its
// lines with where they are drawn.
class ReadAnswer : public ReadWindow {
  protected:
    // The strings are copies taken at the time of the walk, while node is a borrowed pointer that
    // Qt owns. It can be asked again later, as the link's rectangle is, but only while its item
    // lives.
    struct Read {
        QAccessible::Role role;
        QString name;
        QString description;
        QString text;  // through the text interface
        QAccessibleInterface* node;
    };
    // The nodes below node in tree order, with what a reader gets of each.
    static void read_below(QAccessibleInterface* node, std::vector<Read>& out) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // An invisible child is skipped with all that is below it, since the walk does not go
            // down into it.
            if (!child || child->state().invisible)
                continue;
            QAccessibleTextInterface* text = child->textInterface();
            // Each node is added before its own children, which gives the reading order. A node
            // without a text interface gets an empty text, which is what the list and the code's
            // section are expected to have.
            out.push_back({child->role(), child->text(QAccessible::Name),
                           child->text(QAccessible::Description),
                           text ? text->text(0, text->characterCount()) : QString(), child});
            read_below(child, out);
        }
    }
    // Depth first, with the start node itself tried first; the first match in tree order wins. The
    // start must not be null. Unlike read_below, this also goes through invisible nodes.
    static QAccessibleInterface* find_node(QAccessibleInterface* node, QAccessible::Role role,
                                           const QString& name) {
        if (node->role() == role && node->text(QAccessible::Name) == name)
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* child = node->child(i))
                if (QAccessibleInterface* found = find_node(child, role, name))
                    return found;
        return nullptr;
    }
    // The lines a reader gets, one after the other from the start: each with its first and
    // last characters' tops.
    struct Line {
        QString text;
        int first_top;
        int last_top;
    };
    // Asks for the line at an offset, then goes on from that line's end: if the first line covers
    // 0 to 80, the next question is for offset 80. The result may stop short of the whole text, so
    // the caller has to compare the two.
    static std::vector<Line> lines_of(QAccessibleTextInterface* text) {
        std::vector<Line> lines;
        int offset = 0;
        // The cap of 50 lines bounds the loop, and with it the output of a failing test.
        while (offset < text->characterCount() && lines.size() < 50) {
            int start = 0, end = 0;
            const QString line =
                text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            // A line has to start just where the one before ended and hold at least one character.
            // Without this check an empty line would leave offset where it was and repeat until
            // the cap.
            if (start != offset || end <= start)
                break;
            // The end is exclusive, so the last character of the line is at end - 1.
            lines.push_back(
                {line, text->characterRect(start).top(), text->characterRect(end - 1).top()});
            offset = end;
        }
        return lines;
    }
    // at_least must be 1 or more, because lines[0] is read further down and the assertion on the
    // count is what guards it.
    static void expect_drawn_lines(QAccessibleTextInterface* text, std::size_t at_least) {
        const QString whole = text->text(0, text->characterCount());
        const std::vector<Line> lines = lines_of(text);
        ASSERT_GE(lines.size(), at_least) << whole.toStdString();
        QString joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].text.toStdString());
            joined += lines[i].text;
            // A line is drawn on one line, below the one before, and breaks between words.
            EXPECT_EQ(lines[i].first_top, lines[i].last_top);
            // The space at a break belongs to the end of the upper line, so the lower one starts
            // with a word.
            if (i > 0) {
                EXPECT_GT(lines[i].first_top, lines[i - 1].first_top);
                EXPECT_FALSE(lines[i].text.startsWith(u' '));
                EXPECT_TRUE(lines[i - 1].text.endsWith(u' '));
            }
        }
        // Equal only if the lines have no gap and no overlap and lines_of reached the end, so this
        // also catches a walk that stopped early.
        EXPECT_EQ(joined, whole);
        // The line before the second is the first; none comes after the last.
        int start = 0, end = 0;
        // The first line starts at 0, so its length is the offset of the second line's first
        // character.
        EXPECT_EQ(
            text->textBeforeOffset(lines[0].text.size(), QAccessible::LineBoundary, &start, &end),
            lines[0].text);
        // The offset is that of the last character, which is still inside the last line.
        EXPECT_EQ(text->textAfterOffset(whole.size() - 1, QAccessible::LineBoundary, &start, &end),
                  QString());
        // The word at 0 comes without the space after it: "The" for the paragraph of the long
        // answer, "A" for its heading.
        EXPECT_EQ(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end),
                  whole.section(u' ', 0, 0));
    }
};

// Compares the answer's nodes with a fixed list, then checks the drawn lines of its two long
// texts, the place of its link, and the words that change with the language.
TEST_F(ReadAnswer, EachBlockIsReadAsWhatItIsLineByLine) {
    write_commands(commands(true));
    write_first_state();
    // This is the conversation that the row "Plan the week" opens below. It has to be on disk
    // before the program starts in run().
    ASSERT_TRUE(write_transcript(data_dir_ / "transcripts" / "c-todo.json",
                                 Transcript{{Item(AssistantItem{kLongAnswer, 1700000060000})}}));
    open_gate(gate("checked"));

    run([&] {
        // Qt Quick does part of its accessibility work only while accessibility is active, so the
        // test turns it on rather than depend on a screen reader that happens to run.
        QAccessible::setActive(true);
        click(sidebar_row("Plan the week"));
        QQuickItem* pane = named("conversation_pane_layer");
        // The code is the last block of the answer. Finding it and the link first means that the
        // nodes are not collected from an answer still being built.
        ASSERT_TRUE(with_text("print(\"hello\")", pane));
        ASSERT_TRUE(named("link_stop", pane));
        // The search starts at the window's node and goes by the translated name, so the same
        // group has to be looked up as "Conversación" after the change of language.
        QAccessibleInterface* conversation =
            find_node(QAccessible::queryAccessibleInterface(pane->window()), QAccessible::Grouping,
                      "Conversation");
        ASSERT_TRUE(conversation);
        std::vector<Read> read;
        read_below(conversation, read);

        // What is left of the Markdown once drawn: the link is reduced to its words "release
        // guide", without brackets or address, and the heading below loses its "###".
        const QString paragraph = QString::fromUtf8(
            "The notes folder holds three files. The first is a list of tasks for the week, the "
            "second a summary of the last meeting, and the third a draft of the release notes "
            "that still needs a review before Friday (see the release guide), when the whole "
            "team meets again to decide what ships and what waits for the next release.");
        const QString heading = QStringLiteral(
            "A heading long enough to run over more than one line of the reading column of the "
            "conversation pane in this window");
        struct Expected {
            QAccessible::Role role;
            QString name;
            QString description;
            QString text;
        };
        // In tree order. A list item carries its bullet in name and text, a heading its level in
        // the description, and quoted words are a plain paragraph. The code gives two nodes: a
        // section named "python code", and in it a paragraph with no name, that description and
        // the code as text.
        const std::vector<Expected> expected = {
            {QAccessible::Paragraph, paragraph, "", paragraph},
            {QAccessible::List, "", "", ""},
            {QAccessible::ListItem, QString::fromUtf8("\u2022 read the notes"), "",
             QString::fromUtf8("\u2022 read the notes")},
            {QAccessible::ListItem, QString::fromUtf8("\u2022 write the summary"), "",
             QString::fromUtf8("\u2022 write the summary")},
            {QAccessible::Heading, heading, "Level 3", heading},
            {QAccessible::Paragraph, "Quoted words", "", "Quoted words"},
            {QAccessible::Section, "python code", "", ""},
            {QAccessible::Paragraph, "", "python code", "print(\"hello\")"},
        };
        // Keeps the block roles only. Nodes of other roles, such as the link, stay in read and are
        // checked from there.
        std::vector<Expected> blocks;
        for (const Read& r : read)
            if (r.role == QAccessible::Paragraph || r.role == QAccessible::List ||
                r.role == QAccessible::ListItem || r.role == QAccessible::Heading ||
                r.role == QAccessible::Section)
                blocks.push_back({r.role, r.name, r.description, r.text});
        // Role number, name and text of all the nodes read, printed when the count differs to show
        // which block is missing or extra.
        std::string all;
        for (const Read& r : read)
            all += std::to_string(r.role) + " " + r.name.toStdString() + " | " +
                   r.text.toStdString() + "\n";
        // Has to stop the test here, as the loop below uses one index for both vectors.
        ASSERT_EQ(blocks.size(), expected.size()) << all;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            EXPECT_EQ(blocks[i].role, expected[i].role);
            EXPECT_EQ(blocks[i].name, expected[i].name);
            EXPECT_EQ(blocks[i].description, expected[i].description);
            EXPECT_EQ(blocks[i].text, expected[i].text);
        }
        // The words of the code's language are its block's name, not a text of their own.
        for (const Read& r : read)
            EXPECT_NE(r.name, "python");

        // Points into read, as link does below; read must not grow or be reassigned while they are
        // in use.
        const Read* text = nullptr;
        for (const Read& r : read) {
            if (r.name == paragraph || r.name == heading) {
                SCOPED_TRACE(r.name.toStdString());
                expect_drawn_lines(r.node->textInterface(), 2);
            }
            if (r.name == paragraph)
                text = &r;
        }
        ASSERT_TRUE(text);

        // The link is read once, in its paragraph: it tells where it is only while it has
        // the focus, and then stands over its words.
        const Read* link = nullptr;
        for (const Read& r : read)
            if (r.role == QAccessible::Link)
                link = &r;
        // Before the focus the link has its name but an empty rectangle.
        ASSERT_TRUE(link);
        EXPECT_EQ(link->name, "release guide");
        EXPECT_TRUE(link->node->rect().size().isEmpty());
        QQuickItem* stop = named("link_stop", pane);
        ASSERT_TRUE(stop);
        stop->forceActiveFocus();
        // The first "guide" in the paragraph is the one in "release guide", so this is the
        // rectangle of its "g". The link's rectangle, asked again now that the stop has the focus,
        // must cover the middle of that letter.
        const QRect words = text->node->textInterface()->characterRect(
            static_cast<int>(paragraph.indexOf("guide")));
        EXPECT_TRUE(link->node->rect().contains(words.center()))
            << "link at " << link->node->rect().x() << "," << link->node->rect().y();

        // In Spanish.
        click(named("settings_button"));
        click(named("language_button"));
        click(with_text("Español", named("language_menu")));
        ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
        key(Qt::Key_Escape);
        // The names of the nodes may follow the change of language a little later, so the test
        // waits for the translated name of the code block before it looks up the others.
        ASSERT_TRUE(wait_until([&] {
            return find_node(QAccessible::queryAccessibleInterface(pane->window()),
                             QAccessible::Section, "Código python") != nullptr;
        }));
        QAccessibleInterface* spanish =
            find_node(QAccessible::queryAccessibleInterface(pane->window()), QAccessible::Grouping,
                      "Conversación");
        ASSERT_TRUE(spanish);
        // The heading's own words belong to the answer and stay in English; only the level in its
        // description is translated.
        QAccessibleInterface* spanish_heading = find_node(spanish, QAccessible::Heading, heading);
        ASSERT_TRUE(spanish_heading);
        EXPECT_EQ(spanish_heading->text(QAccessible::Description), "Nivel 3");
    });
}

// The steps build on each other: "transcript" reads the conversation that "sidebar" opened,
// "usage" leaves the board that "board" opened, and "settings" changes the language that "spanish"
// relies on. Moving one means setting up again what it found.
TEST_F(ReadWindow, ChoicesStatesAndWhatRepeatedControlsActOn) {
    // The status answer carries the month's usage, which the sidebar's footer shows.
    nlohmann::json client = commands(true);
    // Only answers that send a "status" event are changed; value() gives an empty string where the
    // event is absent, so others pass by. The 64 comes back in the "usage" step as "64 %".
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
            // Opened again, so that the rest of the step finds the sidebar as it was at the start.
            click(header);
            ASSERT_TRUE(wait_until([&] { return state_of(header).expanded; }, 2s));

            click(sidebar_row("Everything at once"));
            QQuickItem* chosen = row_node("Everything at once");
            QQuickItem* other = row_node("Plan the week");
            ASSERT_TRUE(wait_until([&] { return state_of(chosen).selected; }, 2s));
            EXPECT_TRUE(state_of(chosen).selectable);
            EXPECT_TRUE(state_of(other).selectable);
            EXPECT_FALSE(state_of(other).selected);
            // A project's row opens and closes but cannot be selected, while the conversation rows
            // can be.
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
            // The option is looked up anew on each try, so the wait does not hold on to an item
            // from before the click.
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

            // A copy button is described by the words of the answer it belongs to, which tells it
            // from the same button on another answer.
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
            // One card for each of four columns, so a description fixed to a single column would
            // fail.
            for (const CardCase& c :
                 {CardCase{"Plan the week", "To do"}, CardCase{"Everything at once", "In progress"},
                  CardCase{"Fix the footer", "In review"}, CardCase{"Ship the logo", "Done"}}) {
                SCOPED_TRACE(c.title);
                // The local variable hides the method of the same name even in its own
                // initializer, hence this->.
                QQuickItem* card = this->card(QString::fromUtf8(c.title));
                ASSERT_TRUE(card);
                EXPECT_EQ(text_of_node(named("card_layer", card), QAccessible::Description),
                          c.column);
                // findChild finds the pencil by object name whether or not it is visible at that
                // moment.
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
            // Back from the board first: the footer with the usage is part of the sidebar.
            click(with_text("Classic", named("header")));
            QQuickItem* percent = named("plan_usage_percent", named("plan_usage_footer"));
            ASSERT_TRUE(percent);
            QQuickItem* footer = up_to(percent, "has_report");
            const std::string figure = text_of(percent).toStdString();
            EXPECT_EQ(figure, "64 %");
            // Compared with the figure as drawn, so that what is read and what is seen cannot
            // drift apart.
            EXPECT_EQ(text_of_node(footer, QAccessible::Description), figure);
        });
        step("settings", [&] {
            click(named("settings_button"));
            ASSERT_TRUE(named("settings_flickable"));
            struct SwitchCase {
                const char* name;
                bool on;
            };
            // One switch on and one off, so a node that told the same state for both would fail.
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
            // The button tells whether its menu is open: collapsed before the click, expanded
            // while the menu shows.
            expect_expanded(language, false);
            click(language);
            QQuickItem* menu = named("language_menu");
            ASSERT_TRUE(with_text("Español", menu));
            expect_expanded(language, true);
            expect_choices(menu, "in_use", {{"English", true}, {"Español", false}},
                           QAccessible::RadioButton);
            click(with_text("Español", menu));
            ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
            // The button is found by its object name, which does not change with the language,
            // while its value follows the choice.
            EXPECT_EQ(text_of_node(named("language_button"), QAccessible::Value), "Español");
            EXPECT_EQ(text_of_node(named("path_input"), QAccessible::Name),
                      "Binario de orilo code");
            // Closes the settings, so that the next step can click in the header.
            key(Qt::Key_Escape);
        });
        step("spanish", [&] {
            QQuickItem* header = named("header");
            // "Kanban" reads the same in both languages, whereas "Classic" has become "Clásica"
            // below.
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
