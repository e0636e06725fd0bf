// The whole window by keyboard alone: the real program (window_driver.h) brought into each of
// its main states by keys, never by the pointer. In each state Tab goes once round the window:
// it must stop on every control a user acts on (every button and text input assistive
// technology finds on screen), in reading order (the sidebar, the header, the page; each from
// the top down, a step to the right only onto a new column), each stop seen and ringed by the
// focus mark, and come back to where it began; Shift+Tab goes the same way back. Controls are
// pressed by Space or Return and must do what their click does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "rich_window.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The application object comes from walkthrough_test.cpp, built into the same program.

QString type_of(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_[0-9]+$")));
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

QAccessibleInterface* node_of(QQuickItem* item) {
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

// How a failure names a control: its accessible name, and its object name or type.
QString label_of(QQuickItem* item) {
    if (!item)
        return QStringLiteral("nothing");
    QAccessibleInterface* node = node_of(item);
    const QString name = node ? node->text(QAccessible::Name) : QString();
    const QString kind = item->objectName().isEmpty() ? type_of(item) : item->objectName();
    return name.isEmpty() ? kind : "\"" + name + "\" (" + kind + ")";
}

bool is_text_input(const QQuickItem* item) {
    return item->inherits("QQuickTextInput") ||
           (item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool());
}

// An input the user types into: its cursor shows the focus, so the mark need not ring it.
bool is_typed_into(const QQuickItem* item) {
    return is_text_input(item) && !item->property("readOnly").toBool();
}

bool is_press_role(QAccessible::Role role) {
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton || role == QAccessible::Link;
}

// Where a stop lies: the reading order goes sidebar, header, page, then the banner under them.
enum class Region { Sidebar, Header, Page, Banner, Popup, Other };

class WindowKeyboard : public RichWindow {
  protected:
    QQuickItem* focused() const { return shown()->activeFocusItem(); }

    Region region_of(const QQuickItem* item) const {
        const QQuickItem* column = named_now("main_column");
        const std::pair<const QQuickItem*, Region> parts[] = {
            {named_now("sidebar"), Region::Sidebar},
            {column ? named_now("header", const_cast<QQuickItem*>(column)) : nullptr,
             Region::Header},
            {named_now("content_area"), Region::Page},
            {named_now("path_hint_banner"), Region::Banner}};
        for (const QQuickItem* at = item; at; at = at->parentItem()) {
            if (at->inherits("QQuickPopupItem"))
                return Region::Popup;
            for (const auto& [part, region] : parts)
                if (part && at == part)
                    return region;
        }
        return Region::Other;
    }
    // The popup the item is in, or the popover drawn in the page that keeps the keyboard as
    // a popup does.
    static QQuickItem* popup_of(QQuickItem* item) {
        for (QQuickItem* at = item; at; at = at->parentItem())
            if (at->inherits("QQuickPopupItem") || at->property("keyboard_scope").toBool())
                return at;
        return nullptr;
    }

    // The part of the item a user sees, in the window; empty when it is hidden, faded out,
    // clipped away or covered by the sign-in page.
    QRectF seen_rect(const QQuickItem* item) const {
        if (!seen(item) || item->width() <= 0 || item->height() <= 0)
            return {};
        // A button shown only under the pointer fades its face out.
        const auto* face = item->property("face").value<QQuickItem*>();
        if (face && face->opacity() <= 0)
            return {};
        const QQuickItem* cover = named_now("sign_in_layer");
        if (cover && cover->opacity() >= 1) {
            bool inside = false;
            for (const QQuickItem* at = item; at && !inside; at = at->parentItem())
                inside = at == cover || at->inherits("QQuickPopupItem");
            if (!inside)
                return {};
        }
        QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        rect &= QRectF(QPointF(0, 0), shown()->size());
        for (const QQuickItem* at = item->parentItem(); at && !rect.isEmpty();
             at = at->parentItem()) {
            if (at->clip())
                rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        }
        return rect.isEmpty() ? QRectF() : rect;
    }

    // Every control a user acts on that assistive technology finds on screen now: buttons and
    // text inputs (read-only fields too: their text is there to be copied).
    std::vector<QQuickItem*> controls_on_screen() const {
        std::vector<QQuickItem*> found;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                   int depth) {
            if (depth > 200)
                return;
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (!child || !child->isValid())
                    continue;
                auto* item = qobject_cast<QQuickItem*>(child->object());
                if (item) {
                    const QAccessible::State state = child->state();
                    const bool control =
                        is_press_role(child->role()) ||
                        (child->role() == QAccessible::EditableText && is_text_input(item));
                    if (control && !state.invisible && !state.disabled &&
                        !seen_rect(item).isEmpty() &&
                        std::find(found.begin(), found.end(), item) == found.end())
                        found.push_back(item);
                }
                walk(child, depth + 1);
            }
        };
        if (QAccessibleInterface* top = QAccessible::queryAccessibleInterface(shown()))
            walk(top, 0);
        return found;
    }

    // Tab until the focus is on the control that `pick` accepts; false when a whole round of
    // the window passes without it.
    bool tab_to(const std::function<bool(QQuickItem*)>& pick, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            QQuickItem* now = focused();
            if (now && now != root() && pick(now))
                return true;
            key(Qt::Key_Tab);
        }
        return false;
    }
    bool tab_to_label(const QString& label, QQuickItem* within = nullptr) {
        return tab_to([&](QQuickItem* item) {
            QAccessibleInterface* node = node_of(item);
            if (!node || node->text(QAccessible::Name) != label)
                return false;
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (!within || at == within)
                    return true;
            return false;
        });
    }
    bool tab_to_named(const QString& name, QQuickItem* within = nullptr) {
        return tab_to([&](QQuickItem* item) {
            if (item->objectName() != name)
                return false;
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (!within || at == within)
                    return true;
            return false;
        });
    }

    // Whether the focus mark rings the item now.
    bool ringed(QQuickItem* item) const {
        QQuickItem* mark = named_now("focus_mark");
        if (!mark)
            return false;
        const QRectF ring = mark->mapRectToScene(QRectF(0, 0, mark->width(), mark->height()));
        const QRectF target = seen_rect(item);
        return !target.isEmpty() && ring.contains(target.adjusted(1, 1, -1, -1));
    }

    // What a stop of a round was when Tab reached it: rows of a list may go once the list
    // has scrolled on.
    struct Stop {
        QPointer<QQuickItem> item;
        QString label;
        Region region;
        QRectF seen;       // in the window
        QRectF place;      // in the content of the scrolled view it is in, else in the window
        QQuickItem* view;  // that view, or null
    };
    Stop stop_of(QQuickItem* item) const {
        Stop stop{item, label_of(item), region_of(item), seen_rect(item), {}, nullptr};
        const QRectF bounds(0, 0, item->width(), item->height());
        for (QQuickItem* at = item->parentItem(); at && !stop.view; at = at->parentItem()) {
            if (at->inherits("QQuickFlickable") && at->property("interactive").toBool())
                stop.view = at;
        }
        stop.place = stop.view
                         ? item->mapRectToItem(
                               stop.view->property("contentItem").value<QQuickItem*>(), bounds)
                         : item->mapRectToScene(bounds);
        return stop;
    }

    // Goes once round the window by Tab from where the focus is, and back by Shift+Tab (unless
    // back is false), and checks what the round met. Problems are kept with the state's name.
    void round(const std::string& state, bool back = true) {
        settle();
        QAccessible::setActive(true);
        // Rows a list scrolls away from may go while the round goes on.
        std::vector<QPointer<QQuickItem>> expected;
        for (QQuickItem* control : controls_on_screen())
            expected.emplace_back(control);
        std::vector<Stop> stops;
        const auto fail = [&](const QString& what) {
            problems_.push_back("[" + state + "] " + what.toStdString());
        };
        const auto reached = [&](const QQuickItem* item) {
            return std::any_of(stops.begin(), stops.end(),
                               [&](const Stop& stop) { return stop.item == item; });
        };
        // Lists scrolled by the round itself may hold more than is seen at first.
        const int limit = int(expected.size()) * 2 + 300;
        for (int i = 0; i < limit; ++i) {
            key(Qt::Key_Tab);
            QQuickItem* now = focused();
            if (!now || now == root()) {
                fail(QStringLiteral("Tab left the focus nowhere"));
                return;
            }
            if (!stops.empty() && now == stops.front().item)
                break;
            if (reached(now)) {
                fail("Tab came back to " + label_of(now) + " before it went round");
                break;
            }
            stops.push_back(stop_of(now));
            if (stops.back().seen.isEmpty())
                fail("Tab stopped on " + label_of(now) + ", which is not seen");
            else if (!is_typed_into(now) && !ringed(now))
                fail("the focus mark does not ring " + label_of(now));
        }
        if (stops.empty() || focused() != stops.front().item) {
            fail("Tab did not come round to where it began (" +
                 (stops.empty() ? QStringLiteral("nothing") : stops.front().label) + ")");
            return;
        }
        // A popup that holds the focus keeps Tab inside: it must reach what the popup holds.
        QQuickItem* popup = popup_of(stops.front().item);
        for (QQuickItem* control : expected) {
            if (control && (!popup || popup_of(control) == popup) && !reached(control))
                fail("Tab never reaches " + label_of(control));
        }
        // Reading order, from where the window begins: the first control of the sidebar, or
        // in a popup or a page without the sidebar its top one.
        const int count = int(stops.size());
        const bool top_first =
            popup || std::none_of(stops.begin(), stops.end(),
                                  [](const Stop& stop) { return stop.region == Region::Sidebar; });
        int begin = 0;
        for (int i = 0; i < count; ++i) {
            const bool sidebar = stops[i].region == Region::Sidebar;
            const bool after_sidebar = stops[(i + count - 1) % count].region == Region::Sidebar;
            if (top_first ? stops[i].seen.top() < stops[begin].seen.top()
                          : sidebar && !after_sidebar)
                begin = i;
        }
        for (int k = 1; k < count; ++k) {
            const Stop& a = stops[(begin + k - 1) % count];
            const Stop& b = stops[(begin + k) % count];
            if (b.region < a.region) {
                fail("Tab goes back from " + a.label + " to " + b.label +
                     " in an earlier part of the window");
                continue;
            }
            // Within one scrolled view its content's places count; across, the window's.
            const bool same_view = a.view && a.view == b.view;
            const QRectF from = same_view ? a.place : a.seen, to = same_view ? b.place : b.seen;
            if (b.region == a.region && to.top() < from.top() - 2 && to.left() < from.right() - 2)
                fail("Tab goes up from " + a.label + " to " + b.label);
        }
        // Back the same way: from the first stop to the last, and on down to the first.
        for (int k = count; back && k-- > 0;) {
            const QString from = label_of(focused());
            key(Qt::Key_Backtab);
            if (focused() != stops[k].item) {
                fail("Shift+Tab goes from " + from + " to " + label_of(focused()) +
                     ", not back to " + stops[k].label);
                break;
            }
        }
        std::printf("[ round %s ] %d stops\n", state.c_str(), count);
    }

    // A read-only line to copy, reached by Tab: ringed, and Ctrl+A, Ctrl+C copy all of it.
    void copy_by_keys(const QString& name, const QString& text) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(tab_to_named(name));
        EXPECT_TRUE(ringed(focused()));
        shot((name + " focused").toStdString());
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), text);
        EXPECT_EQ(text_of(focused()), text) << "the keys changed the line";
    }

    void report() {
        if (problems_.empty())
            return;
        std::string text;
        for (const std::string& problem : problems_)
            text += "  " + problem + "\n";
        ADD_FAILURE() << problems_.size() << " keyboard problems:\n" << text;
    }

    std::vector<std::string> problems_;
};

TEST_F(WindowKeyboard, EveryStateIsGoneRoundAndUsedByKeysAlone) {
    write_commands(commands(false));
    write_first_state();
    // No terminal client at first.
    fs::remove(bin_ / "orilo");

    run([&] {
        step("client missing", [&] {
            ASSERT_TRUE(with_text("orilo code is needed"));
            round("client missing");
            copy_by_keys("install_command_field",
                         qml_value("MainWindow.install_command").toString());
            fs::copy_file(FAKE_ORILO_PATH, bin_ / "orilo");
            ASSERT_TRUE(tab_to_named("check_again_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("Opening Orilo..."));
        });
        step("signed out", [&] {
            open_gate(gate("checked"));
            ASSERT_TRUE(with_text("Sign in to Orilo"));
            round("signed out");
            ASSERT_TRUE(tab_to_named("sign_in_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("Finish in your browser"));
            ASSERT_TRUE(wait_until([&] {
                return text_of(named_now("sign_in_address_field")) == "https://orilo.example/a?c=1";
            }));
            round("browser");
            copy_by_keys("sign_in_address_field", "https://orilo.example/a?c=1");
            write_commands(commands(true));
            open_gate(gate("signed-in"));
            ASSERT_TRUE(wait_until([&] { return !seen(named_now("sign_in_layer")); }));
        });
        step("welcome", [&] {
            ASSERT_TRUE(named("welcome_heading"));
            round("welcome");
        });
        step("path line", [&] {
            // The banner as a terminal link that left its folder off PATH raises it.
            const QString line = QStringLiteral("export PATH=\"$HOME/.local/bin:$PATH\"");
            window_->write_path_hint_title(
                QStringLiteral("One line to use orilo in your terminal"));
            window_->write_path_hint_text(QStringLiteral("Add this line to ~/.bashrc:"));
            window_->write_path_hint_command(line);
            window_->write_path_hint_visible(true);
            ASSERT_TRUE(named("path_hint_command_input"));
            round("path line");
            copy_by_keys("path_hint_command_input", line);
            window_->write_path_hint_visible(false);
            EXPECT_TRUE(gone([&] { return named_now("path_hint_command_input"); }));
        });
        step("folder page", [&] {
            ASSERT_TRUE(tab_to_named("new_conversation_button"));
            key(Qt::Key_Space);
            ASSERT_TRUE(named("new_conversation_layer"));
            ASSERT_TRUE(named("path_field"));
            round("folder page");
        });
        step("sent and allowed", [&] {
            // A recent folder, pressed, starts the conversation there with the composer ready.
            ASSERT_TRUE(tab_to_label(work_.filename().string().c_str()));
            key(Qt::Key_Return);
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            QQuickItem* input = named("composer_input", pane);
            ASSERT_TRUE(input);
            ASSERT_TRUE(wait_until([&] { return focused() == input; }));
            type("go on");
            key(Qt::Key_Return);
            QQuickItem* allow = named("allow_button", pane);
            ASSERT_TRUE(allow);
            ASSERT_TRUE(tab_to([&](QQuickItem* item) { return item == allow; }));
            shot("allow focused");
            key(Qt::Key_Space);
            QQuickItem* outcome = named("outcome_text", pane);
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(text_of(outcome).startsWith("Allowed")) << text_of(outcome).toStdString();
            EXPECT_TRUE(wait_until([&] {
                for (const std::string& line : scenario_.received_lines())
                    if (line.find("\"optionId\":\"yes\"") != std::string::npos)
                        return true;
                return false;
            }));
        });
        step("transcript", [&] {
            ASSERT_TRUE(tab_to_label("Everything at once", named("sidebar")));
            key(Qt::Key_Return);
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(with_text("Show me what you can do", pane));
            QQuickItem* input = named("composer_input", pane);
            ASSERT_TRUE(wait_until([&] { return focused() == input; }));
            // The details editor, opened by its button, keeps Tab inside; closed, it gives
            // the focus back to the button.
            ASSERT_TRUE(tab_to_named("edit_button", pane));
            key(Qt::Key_Space);
            ASSERT_TRUE(named("title_input", pane));
            round("details");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("title_input", pane); }));
            EXPECT_TRUE(wait_until([&] { return focused() == named_now("edit_button", pane); }))
                << "the focus is on " << label_of(focused()).toStdString();
            ASSERT_TRUE(tab_to_named("composer_input", pane));
            // The composer is left by Tab and types no tab; Shift+Tab comes back to it.
            type("go on");
            key(Qt::Key_Tab);
            EXPECT_NE(focused(), input);
            EXPECT_EQ(text_of(input), "go on");
            key(Qt::Key_Backtab);
            EXPECT_EQ(focused(), input);
            key(Qt::Key_Return);
            ASSERT_TRUE(named("allow_button", pane));
            // The first tool opens its output by Return, as by a click on its header.
            QQuickItem* first_tool = up_to(with_text("ls", pane), "row");
            ASSERT_TRUE(first_tool);
            ASSERT_TRUE(tab_to_named("tool_header_area", first_tool));
            key(Qt::Key_Return);
            EXPECT_TRUE(named("output_view", first_tool));
            round("transcript");
            // The answer's copy button puts it on the clipboard.
            QGuiApplication::clipboard()->clear();
            ASSERT_TRUE(tab_to_named("copy_button", pane));
            key(Qt::Key_Space);
            EXPECT_TRUE(wait_until(
                [&] { return QGuiApplication::clipboard()->text().toStdString() == kAnswer; }));
            // A mode option is chosen by its press.
            ASSERT_TRUE(tab_to_label("Edits", pane));
            shot("mode focused");
            key(Qt::Key_Space);
            EXPECT_TRUE(
                wait_until([&] { return qml_value("MainWindow.selected_mode").toInt() == 1; }));
        });
        step("activity", [&] {
            ASSERT_TRUE(tab_to_named("activity_button"));
            key(Qt::Key_Space);
            ASSERT_TRUE(named("activity_list"));
            round("activity");
        });
        step("board", [&] {
            ASSERT_TRUE(tab_to_label("Kanban", named("header")));
            key(Qt::Key_Return);
            ASSERT_TRUE(named("board_layer"));
            ASSERT_TRUE(wait_until([&] { return card_now("Ship the logo") != nullptr; }));
            round("board");
            // A card the keyboard is on shows its buttons; its pencil opens the editor.
            QQuickItem* card = card_now("Plan the week");
            ASSERT_TRUE(card);
            ASSERT_TRUE(tab_to_label("Plan the week", card));
            QQuickItem* edit = named("edit_icon_button", card);
            ASSERT_TRUE(edit);
            QQuickItem* face = edit->property("face").value<QQuickItem*>();
            EXPECT_TRUE(face && wait_until([&] { return face->opacity() >= 1; }))
                << "the pencil of the card the keyboard is on is not shown";
            shot("card focused");
            key(Qt::Key_Tab);
            EXPECT_EQ(focused(), edit);
            key(Qt::Key_Space);
            ASSERT_TRUE(named("title_input", named("board_layer")));
            round("card editor");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("title_input", named_now("board_layer")); }));
            // The project filter opens its menu; an option chosen by Return filters the board.
            ASSERT_TRUE(tab_to_named("filter_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(named("option_name"));
            round("project menu");
            ASSERT_TRUE(tab_to_label("Website"));
            key(Qt::Key_Return);
            EXPECT_TRUE(wait_until(
                [&] { return qml_value("MainWindow.board_filter_name").toString() == "Website"; }));
            EXPECT_TRUE(gone([&] { return card_now("Plan the week"); }));
            ASSERT_TRUE(tab_to_named("filter_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(named("option_name"));
            ASSERT_TRUE(tab_to_label("All projects"));
            key(Qt::Key_Return);
            ASSERT_TRUE(wait_until([&] { return card_now("Plan the week") != nullptr; }));
            // A card opens its conversation by Return.
            ASSERT_TRUE(tab_to_label("Fix the footer", card_now("Fix the footer")));
            key(Qt::Key_Return);
            EXPECT_TRUE(wait_until([&] {
                return qml_value("MainWindow.selected_title").toString() == "Fix the footer";
            }));
        });
        step("row menu", [&] {
            QQuickItem* row = sidebar_row("Plan the week");
            ASSERT_TRUE(row);
            ASSERT_TRUE(tab_to_label("Plan the week", row));
            key(Qt::Key_Tab);
            QQuickItem* more = named_now("more_button", row);
            ASSERT_TRUE(more);
            EXPECT_EQ(focused(), more);
            EXPECT_FALSE(seen_rect(more).isEmpty()) << "the row's More button is not shown";
            shot("row more focused");
            key(Qt::Key_Return);
            QQuickItem* menu = menu_popup();
            ASSERT_TRUE(menu);
            round("row menu");
            ASSERT_TRUE(tab_to_named("delete_entry", menu));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("Delete “Plan the week”?", menu));
            round("delete conversation");
            // Closed, the menu gives the focus back to the button that opened it.
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));
            EXPECT_TRUE(wait_until([&] { return focused() == more; }))
                << "the focus is on " << label_of(focused()).toStdString();

            row = sidebar_row("Website");
            ASSERT_TRUE(tab_to_label("Website", row));
            key(Qt::Key_Tab);
            key(Qt::Key_Space);
            menu = menu_popup();
            ASSERT_TRUE(menu);
            ASSERT_TRUE(tab_to_named("delete_entry", menu));
            key(Qt::Key_Space);
            QQuickItem* chip = named("delete_chip", menu);
            ASSERT_TRUE(chip);
            round("delete project");
            const bool was = qml_value("WindowState.menu_delete_conversations").toBool();
            ASSERT_TRUE(tab_to([&](QQuickItem* item) { return item == chip; }));
            key(Qt::Key_Space);
            EXPECT_TRUE(wait_until([&] {
                return qml_value("WindowState.menu_delete_conversations").toBool() != was;
            }));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));
        });
        step("rename", [&] {
            // A rename begun and committed by keys leaves the keyboard on a control, ringed.
            QQuickItem* row = sidebar_row("Fix the footer");
            ASSERT_TRUE(row);
            ASSERT_TRUE(tab_to_label("Fix the footer", row));
            key(Qt::Key_Tab);
            key(Qt::Key_Return);
            QQuickItem* menu = menu_popup();
            ASSERT_TRUE(menu);
            ASSERT_TRUE(tab_to_named("rename_entry", menu));
            key(Qt::Key_Return);
            QQuickItem* input = named("rename_input");
            ASSERT_TRUE(input);
            ASSERT_TRUE(wait_until([&] { return focused() == input; }));
            key(Qt::Key_End);
            type(" now");
            key(Qt::Key_Return);
            ASSERT_TRUE(
                wait_until([&] { return sidebar_row_now("Fix the footer now") != nullptr; }));
            EXPECT_TRUE(wait_until([&] {
                QQuickItem* now = focused();
                return now && now != root() && ringed(now);
            })) << "the focus is on "
                << label_of(focused()).toStdString();
            shot("renamed row focused");
        });
        step("usage", [&] {
            ASSERT_TRUE(tab_to_label("Plan usage", named("sidebar")));
            key(Qt::Key_Space);
            ASSERT_TRUE(named("usage_layer"));
            round("usage");
        });
        step("settings", [&] {
            ASSERT_TRUE(tab_to_named("settings_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(named("settings_flickable"));
            round("settings");
            ASSERT_TRUE(tab_to_named("reduce_motion_switch"));
            shot("switch focused");
            key(Qt::Key_Space);
            EXPECT_TRUE(wait_until([&] { return !qml_value("Theme.reduced_motion").toBool(); }));
            key(Qt::Key_Space);
            EXPECT_TRUE(wait_until([&] { return qml_value("Theme.reduced_motion").toBool(); }));
            ASSERT_TRUE(tab_to_named("language_button"));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("Español", named("language_menu")));
            round("language menu");
            ASSERT_TRUE(tab_to_label("Español"));
            key(Qt::Key_Return);
            ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("settings_flickable"); }));
            EXPECT_TRUE(wait_until([&] { return focused() == named_now("settings_button"); }))
                << "the focus is on " << label_of(focused()).toStdString();
        });
        step("theme", [&] {
            const bool dark = qml_value("Theme.dark").toBool();
            ASSERT_TRUE(tab_to_named("theme_button"));
            key(Qt::Key_Space);
            EXPECT_TRUE(wait_until([&] { return qml_value("Theme.dark").toBool() != dark; }));
            round("usage (es)");
        });
    });
    report();
}

// In a window too small for its lists, Tab scrolls the sidebar's list and the messages to
// each control it reaches, so every stop is seen.
TEST_F(WindowKeyboard, TabScrollsWhatItReachesIntoView) {
    write_commands(commands(true));
    write_first_state([](AppData& data) {
        data.settings.window = WindowGeometry{0, 0, 1000, 640};
        const Conversation model = data.conversations.back();
        for (int i = 0; i < 24; ++i) {
            Conversation more = model;
            more.id = "c-more-" + std::to_string(i);
            more.title = "More work " + std::to_string(i);
            more.column = Column::Todo;
            data.conversations.push_back(more);
        }
    });
    open_gate(gate("checked"));

    run([&] {
        step("small window", [&] {
            QQuickItem* list = named("project_list");
            ASSERT_TRUE(list);
            ASSERT_GT(list->property("contentHeight").toDouble(), list->height() * 1.5);
            click(sidebar_row("Everything at once"));
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(with_text("The agent stopped early.", pane));
            QQuickItem* messages = up_to(with_text("The agent stopped early.", pane), "end_y");
            ASSERT_TRUE(messages);
            ASSERT_GT(messages->property("contentHeight").toDouble(), messages->height());
            // Forward only: the way back meets the rows the way there scrolled into being.
            round("small window", false);
            // Backwards from the first message control Tab reached, to the rows above it.
            ASSERT_TRUE(tab_to_named("tool_header_area", pane));
            const Stop first = stop_of(focused());
            key(Qt::Key_Backtab);
            const Stop above = stop_of(focused());
            EXPECT_FALSE(above.seen.isEmpty()) << above.label.toStdString();
            EXPECT_TRUE(above.view && above.view == first.view) << above.label.toStdString();
            EXPECT_LT(above.place.top(), first.place.top()) << above.label.toStdString();
            // The sidebar's last row, reached backwards from what follows the list.
            ASSERT_TRUE(tab_to_label("Plan usage", named("sidebar")));
            key(Qt::Key_Backtab);
            key(Qt::Key_Backtab);
            EXPECT_EQ(label_of(focused()), "\"More work 23\" (row_layer)");
            EXPECT_FALSE(seen_rect(focused()).isEmpty()) << label_of(focused()).toStdString();
        });
    });
    report();
}

// Every read-only text a user may copy from takes the toolkit's keyboard selection once
// clicked into: Shift+End selects to the end of the line, Shift+Left gives a character back,
// and the copy shortcut copies what is selected.
TEST_F(WindowKeyboard, ReadOnlyTextsSelectByShiftKeysAndCopy) {
    write_commands(commands(true));
    write_first_state();
    open_gate(gate("checked"));

    run([&] {
        QQuickItem* pane = nullptr;
        step("open", [&] {
            click(sidebar_row("Everything at once"));
            pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(with_text("Show me what you can do", pane));
            click(with_text("Thought", pane));
            ASSERT_TRUE(with_text("The user wants every kind of answer.", pane));
            QQuickItem* first_tool = up_to(with_text("ls", pane), "row");
            ASSERT_TRUE(first_tool);
            click(named("tool_header_area", first_tool));
            ASSERT_TRUE(named("output_view", first_tool));
            click(named("activity_button", pane));
            ASSERT_TRUE(named("activity_list", pane));
        });
        // The read-only text under within that begins so.
        const auto text_in = [&](const QString& starts, QQuickItem* within) {
            QQuickItem* found = nullptr;
            wait_until([&] {
                found = find_seen(within, [&](QQuickItem* item) {
                    return item->inherits("QQuickTextEdit") && text_of(item).startsWith(starts) &&
                           item->width() > 0;
                });
                return found != nullptr;
            });
            return found;
        };
        struct Case {
            const char* kind;
            std::function<QQuickItem*()> find;
            QString line;
        };
        const Case cases[] = {
            {"user message", [&] { return named("message_text", pane); },
             "Show me what you can do"},
            {"heading", [&] { return text_in("What I found", pane); }, "What I found"},
            {"code block", [&] { return named("selection_area", pane); }, "print(\"hello\")"},
            {"thinking", [&] { return text_in("The user", pane); },
             "The user wants every kind of answer."},
            {"tool output", [&] { return text_in("notes.txt", named("output_view", pane)); },
             "notes.txt"},
            {"activity", [&] { return text_in("The user", named("activity_list", pane)); },
             "The user wants every kind of answer."},
        };
        step("select and copy", [&] {
            QClipboard* clipboard = QGuiApplication::clipboard();
            for (const Case& c : cases) {
                SCOPED_TRACE(c.kind);
                QQuickItem* text = c.find();
                ASSERT_TRUE(text);
                // A click at the text's very start puts the caret there.
                hover(text);
                const QPoint start = text->mapToScene(QPointF(1, 5)).toPoint();
                QTest::mouseClick(shown(), Qt::LeftButton, {}, start);
                EXPECT_EQ(focused(), text)
                    << "the focus is on " << label_of(focused()).toStdString();
                clipboard->clear();
                key(Qt::Key_End, Qt::ShiftModifier);
                key(Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(clipboard->text(), c.line);
                key(Qt::Key_Left, Qt::ShiftModifier);
                key(Qt::Key_C, Qt::ControlModifier);
                EXPECT_EQ(clipboard->text(), c.line.chopped(1));
            }
        });
    });
}

// A conversation far longer than the rows the message list makes, and an answer whose blocks
// are not all made at once: Tab from the pane's header goes through the controls of every row
// in reading order, the list moving to each, down to the last answer's copy button; it stops on
// each link of an answer, which Return opens as a click does; Shift+Tab goes the same way back.
TEST_F(WindowKeyboard, TabGoesThroughEveryRowAndLinkOfALongConversation) {
    const fs::path opened = dir_ / "opened";
    const fs::path browser =
        dir_.file("recording-browser", "#!/bin/sh\necho \"$@\" >> " + opened.string() + "\n");
    fs::permissions(browser, fs::perms::owner_all);
    setenv("BROWSER", browser.c_str(), 1);
    write_commands(commands(true));
    // Open at start, so its answers are made as the window is.
    write_first_state([](AppData& data) {
        data.settings.window = WindowGeometry{0, 0, 1000, 700};
        data.settings.selected_conversation = "c-todo";
    });
    // A long code block parts the two links of answer 30 by far more than the blocks made
    // around the view; the last answer's link names another host than its target.
    const int answers = 40;
    const auto answer = [](int i) {
        if (i == 30) {
            std::string code;
            for (int line = 0; line < 300; ++line)
                code += "line " + std::to_string(line) + "\n";
            return "Before, [first](https://orilo.example/first).\n\n```\n" + code +
                   "```\n\nAfter, [second](https://orilo.example/second).";
        }
        if (i == answers - 1)
            return std::string("See [www.docs.example.org](https://other.example/docs).");
        return "Answer " + std::to_string(i) + ", see [guide " + std::to_string(i) +
               "](https://orilo.example/guide/" + std::to_string(i) + ").";
    };
    const auto label = [&](int i, const std::string& control) {
        return std::to_string(i) + ": " + control;
    };
    Transcript transcript;
    std::vector<std::string> expected;
    for (int i = 0; i < answers; ++i) {
        transcript.items.push_back(Item(UserItem{"Question " + std::to_string(i), 1700000000000}));
        transcript.items.push_back(Item(AssistantItem{answer(i), 1700000060000}));
        if (i == 30) {
            expected.push_back(label(i, "first"));
            expected.push_back(label(i, "second"));
        } else if (i == answers - 1) {
            expected.push_back(label(i, "www.docs.example.org (https://other.example/docs)"));
        } else {
            expected.push_back(label(i, "guide " + std::to_string(i)));
        }
        expected.push_back(label(i, "Copy"));
    }
    ASSERT_TRUE(write_transcript(data_dir_ / "transcripts" / "c-todo.json", transcript));
    open_gate(gate("checked"));

    run([&] {
        QQuickItem* pane = nullptr;
        QQuickItem* messages = nullptr;
        // Which answer a stop in the message list belongs to, and what it is.
        const auto stop_label = [&](QQuickItem* item) {
            QQuickItem* message = up_to(item, "answer");
            const QString text = message ? message->property("answer").toString() : QString();
            int i = -1;
            for (int k = 0; k < answers && message; ++k)
                if (text.toStdString() == answer(k))
                    i = k;
            QAccessibleInterface* node = node_of(item);
            return label(i, node ? node->text(QAccessible::Name).toStdString() : "?");
        };
        // One line per stop, so a failure shows where the way went wrong.
        const auto lines = [](const std::vector<std::string>& stops) {
            std::string text;
            for (const std::string& stop : stops)
                text += stop + "\n";
            return text;
        };
        const auto in_messages = [&](QQuickItem* item) {
            for (QQuickItem* at = item; at; at = at->parentItem())
                if (at == messages)
                    return true;
            return false;
        };
        step("long conversation", [&] {
            QAccessible::setActive(true);
            pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            QQuickItem* last = with_text("Question " + QString::number(answers - 1), pane);
            ASSERT_TRUE(last);
            messages = up_to(last, "end_y");
            ASSERT_TRUE(messages);
            ASSERT_GT(messages->property("contentHeight").toDouble(), 4 * messages->height());
        });
        std::vector<QPointer<QQuickItem>> reached;
        step("forward", [&] {
            ASSERT_TRUE(tab_to_named("edit_button", pane));
            std::vector<std::string> stops;
            for (int i = 0; i < 400; ++i) {
                key(Qt::Key_Tab);
                QQuickItem* now = focused();
                if (!now || !in_messages(now)) {
                    if (!stops.empty())
                        break;
                    continue;
                }
                stops.push_back(stop_label(now));
                reached.emplace_back(now);
                if (seen_rect(now).isEmpty())
                    ADD_FAILURE() << stops.back() << " is not seen";
                else if (!ringed(now))
                    ADD_FAILURE() << "the focus mark does not ring " << stops.back();
            }
            EXPECT_EQ(lines(stops), lines(expected));
        });
        step("back", [&] {
            ASSERT_FALSE(reached.empty());
            std::vector<std::string> stops;
            while (focused() && !in_messages(focused()))
                key(Qt::Key_Backtab);
            for (int i = 0; i < 400 && focused() && in_messages(focused()); ++i) {
                stops.insert(stops.begin(), stop_label(focused()));
                key(Qt::Key_Backtab);
            }
            EXPECT_EQ(lines(stops), lines(expected));
        });
        step("open a link", [&] {
            ASSERT_TRUE(tab_to_label("www.docs.example.org (https://other.example/docs)", pane));
            EXPECT_TRUE(ringed(focused()));
            shot("link focused");
            key(Qt::Key_Return);
            const auto opened_text = [&] {
                std::ifstream in(opened);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            EXPECT_TRUE(wait_until([&] { return !opened_text().empty(); }));
            EXPECT_EQ(opened_text(), "https://other.example/docs\n");
        });
    });
    report();
}

}  // namespace
}  // namespace orilo::app
