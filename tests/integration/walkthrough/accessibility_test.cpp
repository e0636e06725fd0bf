// What assistive technology gets of the whole window, state by state: the real program is
// brought by input events into each of its main states (window_driver.h), and in each the tree
// of accessible interfaces is walked from the window, in process, the way the platform bridge
// walks it. Every item a user can see must be in that tree with one of its roles (button, check
// box, radio button, link, image, text, text input); a text is labelled by the text it shows; an
// icon-only button has a label in the current language; no node is reported invisible while its
// item is shown, nor shown while its item is hidden or covered; every button's press action is
// there and wired. A failure names the item by its object name or its path of types.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "rich_window.h"
#include "store/state_file.h"
#include "store/transcript_file.h"
#include "ui/po_translator.h"

namespace orilo::app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// The application object comes from walkthrough_test.cpp, built into the same program.

using testing::sent;
using testing::session;

// The type of an item as its QML file or its Qt class names it.
QString type_of(const QObject* object) {
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_[0-9]+$")));
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

// A line icon, or a kind of one: drawn decoration, read through the control that holds it.
bool is_icon(const QObject* object) {
    for (const QMetaObject* type = object ? object->metaObject() : nullptr; type;
         type = type->superClass()) {
        QString name = QString::fromLatin1(type->className());
        name.remove(QRegularExpression(QStringLiteral("_QML(TYPE)?_[0-9]+$")));
        if (name == QLatin1String("Icon"))
            return true;
    }
    return false;
}

// How a failure names an item: its object name, or the types from the nearest named item.
QString name_of(const QQuickItem* item) {
    QStringList path;
    for (const QQuickItem* at = item; at && at->parentItem(); at = at->parentItem()) {
        if (!at->objectName().isEmpty()) {
            path.prepend(at->objectName());
            if (at != item || path.size() > 1)
                break;
            continue;
        }
        path.prepend(type_of(at));
        if (path.size() >= 6)
            break;
    }
    return path.join(QLatin1Char('/'));
}

// Whitespace of any kind counts as one space; a label may keep a text's line breaks.
QString flat(QString text) {
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar(0xfffc), QLatin1Char(' '));
    return text.simplified();
}

bool is_text_item(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") ||
           item->inherits("QQuickTextInput");
}

// The text an item shows, as plain text.
QString shown_text(QQuickItem* item) {
    if (item->inherits("QQuickTextEdit")) {
        QString text;
        QMetaObject::invokeMethod(item, "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                  Q_ARG(int, item->property("length").toInt()));
        return text;
    }
    if (item->inherits("QQuickTextInput"))
        return item->property("displayText").toString();
    const QString text = item->property("text").toString();
    // Text.RichText and Text.StyledText
    const int format = item->property("textFormat").toInt();
    if (format == 1 || format == 4) {
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }
    return text;
}

// The `Accessible` attached object of an item, if it has one.
QObject* accessible_attached(const QQuickItem* item) {
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// Whether anything handles the signal, QML handlers included.
struct SignalPeek : QObject {
    static bool connected(const QObject* object, const char* signal) {
        const auto receivers = &SignalPeek::receivers;
        return (object->*receivers)(signal) > 0;
    }
};

// A link inside an answer is pressed as a button is, and so are switches and options.
bool is_button_role(QAccessible::Role role) {
    return role == QAccessible::Button || role == QAccessible::Link ||
           role == QAccessible::CheckBox || role == QAccessible::RadioButton;
}
// A block of an answer: read through its text interface.
bool is_block_role(QAccessible::Role role) {
    return role == QAccessible::Paragraph || role == QAccessible::Heading ||
           role == QAccessible::List;
}
bool is_text_role(QAccessible::Role role) {
    return role == QAccessible::StaticText || role == QAccessible::EditableText ||
           is_block_role(role);
}
// The transcript and a code block hold texts and say what they are.
bool is_container_role(QAccessible::Role role) {
    return role == QAccessible::Grouping || role == QAccessible::Section;
}
bool is_allowed_role(QAccessible::Role role) {
    return is_button_role(role) || is_text_role(role) || is_container_role(role) ||
           role == QAccessible::Graphic;
}

QString role_name(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
            return QStringLiteral("button");
        case QAccessible::StaticText:
            return QStringLiteral("text");
        case QAccessible::EditableText:
            return QStringLiteral("text input");
        case QAccessible::Graphic:
            return QStringLiteral("image");
        case QAccessible::Link:
            return QStringLiteral("link");
        case QAccessible::CheckBox:
            return QStringLiteral("check box");
        case QAccessible::RadioButton:
            return QStringLiteral("radio button");
        default:
            return QStringLiteral("role 0x%1").arg(int(role), 0, 16);
    }
}

// One walk of the tree and of the items, with what is wrong.
class TreeCheck {
  public:
    // cover: an item that, while fully shown, hides from the user all that is not inside it
    TreeCheck(QQuickWindow* window, QQuickItem* cover, const ui::PoTranslator* spanish)
        : window_(window), cover_(cover), spanish_(spanish) {}

    std::vector<std::string> run() {
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window_);
        if (!top)
            return {"the window has no accessible interface"};
        gather(top, 0);
        covering_ = cover_ && seen(cover_) && cover_->opacity() >= 1;
        check_nodes();
        check_items(window_->contentItem());
        std::vector<std::string> out(problems_.begin(), problems_.end());
        return out;
    }

  private:
    struct Node {
        QAccessibleInterface* iface;
        QQuickItem* item;
        QQuickItem* parent_item;  // of the parent node
    };

    void gather(QAccessibleInterface* iface, int depth) {
        if (depth > 200)
            return;
        const int count = iface->childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* child = iface->child(i);
            if (!child || !child->isValid())
                continue;
            auto* item = qobject_cast<QQuickItem*>(child->object());
            // A link inside a text, or an item of a list's text, is a part of the text's own
            // interface.
            if (!item) {
                if (child->role() != QAccessible::Link && child->role() != QAccessible::ListItem) {
                    auto* above = qobject_cast<QQuickItem*>(iface->object());
                    const QString where = above ? name_of(above) : QStringLiteral("the window");
                    problems_.insert(("a node without an item under " + where + ", role " +
                                      role_name(child->role()))
                                         .toStdString());
                }
                continue;
            }
            if (nodes_.contains(item))
                continue;
            nodes_.insert(item, {child, item, qobject_cast<QQuickItem*>(iface->object())});
            node_items_.append(item);
            gather(child, depth + 1);
        }
    }

    void problem(const QQuickItem* item, const QString& what) {
        problems_.insert((name_of(item) + ": " + what).toStdString());
    }

    // Under the fully shown cover the user sees only what is inside it.
    bool covered(const QQuickItem* item) const {
        if (!covering_)
            return false;
        for (const QQuickItem* at = item; at; at = at->parentItem())
            if (at == cover_)
                return false;
        // Popups live above the cover.
        for (const QQuickItem* at = item; at; at = at->parentItem())
            if (at->inherits("QQuickPopupItem"))
                return false;
        return true;
    }

    // Shown, not faded out, not clipped away, inside the window and not covered.
    bool user_sees(const QQuickItem* item) const {
        if (!seen(item) || item->width() <= 0 || item->height() <= 0 || covered(item))
            return false;
        QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        rect &= QRectF(QPointF(0, 0), window_->size());
        for (const QQuickItem* at = item->parentItem(); at && !rect.isEmpty();
             at = at->parentItem()) {
            if (at->clip())
                rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        }
        return !rect.isEmpty();
    }

    // The node that stands for the item: its own, or the nearest above it.
    const Node* node_for(const QQuickItem* item) const {
        for (const QQuickItem* at = item; at; at = at->parentItem()) {
            auto found = nodes_.constFind(at);
            if (found != nodes_.constEnd())
                return &found.value();
        }
        return nullptr;
    }

    void check_nodes() {
        for (QQuickItem* item : node_items_) {
            const Node& node = nodes_[item];
            const QAccessible::State state = node.iface->state();
            const QAccessible::Role role = node.iface->role();
            // What the window announces is heard, never seen.
            if (role == QAccessible::Notification)
                continue;
            const bool sees = user_sees(item);
            if (state.invisible) {
                if (sees)
                    problem(item, QStringLiteral("reported invisible while it is shown"));
                // Hidden on its own inside something shown: a control nobody can see.
                else if (is_button_role(role) && item->parentItem() && seen(item->parentItem()) &&
                         !covered(item) && (!item->isVisible() || qFuzzyIsNull(item->opacity())))
                    problem(item, "hidden but in the tree as a " + role_name(role) + " (\"" +
                                      node.iface->text(QAccessible::Name) + "\")");
                continue;
            }
            if (covered(item)) {
                problem(item, "covered by the sign-in page but shown to the bridge as a " +
                                  role_name(role));
                continue;
            }
            if (!is_allowed_role(role))
                problem(item, "has the " + role_name(role) + ", not one of the window's roles");
            if (is_button_role(role))
                check_button(node, state);
        }
    }

    void check_button(const Node& node, const QAccessible::State& state) {
        QQuickItem* item = node.item;
        const QString label = node.iface->text(QAccessible::Name);
        if (label.trimmed().isEmpty())
            problem(item, QStringLiteral("a button without a label"));
        QAccessibleActionInterface* actions = node.iface->actionInterface();
        if (!actions ||
            !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
            problem(item, "button \"" + label + "\" has no press action");
            return;
        }
        QObject* attached = accessible_attached(item);
        if (!attached || !SignalPeek::connected(attached, SIGNAL(pressAction())))
            problem(item, "button \"" + label + "\": its press action does nothing");
        if (state.disabled && item->isEnabled())
            problem(item, "button \"" + label + "\" reported disabled while it takes clicks");
        if (!has_seen_text(item)) {
            // An icon-only button: its label is all a listener gets.
            if (spanish_) {
                const QByteArray source = label.toUtf8();
                const QString translated = spanish_->translate(nullptr, source.constData());
                if (!translated.isEmpty() && translated != label)
                    problem(item, "icon-only button labelled \"" + label +
                                      "\" in English while the window is in Spanish");
            }
        }
    }

    bool has_seen_text(QQuickItem* item) const {
        if (is_text_item(item) && user_sees(item) && !flat(shown_text(item)).isEmpty())
            return true;
        const auto children = item->childItems();
        return std::any_of(children.begin(), children.end(),
                           [&](QQuickItem* child) { return has_seen_text(child); });
    }

    void check_items(QQuickItem* item) {
        if (!item->isVisible() || qFuzzyIsNull(item->opacity()))
            return;
        if (user_sees(item)) {
            if (is_text_item(item))
                check_text(item);
            else if (item->inherits("QQuickAbstractButton"))
                check_control(item);
            else if (item->inherits("QQuickMouseArea"))
                check_touch(item);
            else if ((item->inherits("QQuickImage") && !is_icon(item->parentItem())) ||
                     type_of(item) == QLatin1String("Logo"))
                check_image(item);
        }
        for (QQuickItem* child : item->childItems())
            check_items(child);
    }

    void check_text(QQuickItem* item) {
        const QString shown = flat(shown_text(item));
        if (shown.isEmpty())
            return;
        const Node* node = node_for(item);
        if (!node) {
            problem(item, "text \"" + shown.left(60) + "\" is not in the tree");
            return;
        }
        const QAccessible::Role role = node->iface->role();
        const QString label = flat(node->iface->text(QAccessible::Name));
        const QString value = flat(node->iface->text(QAccessible::Value));
        if (node->item == item) {
            const bool input =
                item->inherits("QQuickTextInput") ||
                (item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool());
            if (input && role != QAccessible::EditableText)
                problem(item, "text input is a " + role_name(role));
            else if (!input && !is_text_role(role))
                problem(item, "text \"" + shown.left(60) + "\" is a " + role_name(role));
            else if (role == QAccessible::StaticText && label != shown)
                problem(item,
                        "text \"" + shown.left(60) + "\" is labelled \"" + label.left(60) + "\"");
            else if (is_block_role(role) && node->iface->textInterface() &&
                     flat(node->iface->textInterface()->text(
                         0, node->iface->textInterface()->characterCount())) != shown)
                problem(item, "text \"" + shown.left(60) + "\" reads \"" +
                                  node->iface->textInterface()->text(0, 60) + "\"");
            else if (role == QAccessible::EditableText && value != shown)
                problem(item, "text input shows \"" + shown.left(60) + "\" but its value is \"" +
                                  value.left(60) + "\"");
            return;
        }
        // A part of a longer text: a text node above it reads the whole, or the container
        // it labels says it in its name (a code block its language).
        if ((is_text_role(role) || is_container_role(role)) &&
            (label.contains(shown) || value.contains(shown)))
            return;
        problem(item, "text \"" + shown.left(60) + "\" is not a node of its own (inside the " +
                          role_name(role) + " " + name_of(node->item) + ")");
    }

    void check_control(QQuickItem* item) {
        const Node* node = node_for(item);
        if (!node || node->item != item)
            problem(item, "button is not in the tree");
        else if (!is_button_role(node->iface->role()))
            problem(item, "button is a " + role_name(node->iface->role()));
    }

    // A touch area with the pointing hand is something a user clicks: a button must stand
    // for it.
    void check_touch(QQuickItem* item) {
        // MouseArea has an `enabled` of its own.
        if (!item->isEnabled() || !item->property("enabled").toBool())
            return;
        if (item->property("cursorShape").toInt() != int(Qt::PointingHandCursor) &&
            !SignalPeek::connected(item, SIGNAL(clicked(QQuickMouseEvent*))))
            return;
        const Node* node = node_for(item);
        if (!node)
            problem(item, QStringLiteral("takes clicks but no button stands for it"));
        else if (!is_button_role(node->iface->role()))
            problem(item, "takes clicks but stands in the tree as the " +
                              role_name(node->iface->role()) + " " + name_of(node->item));
    }

    void check_image(QQuickItem* item) {
        const Node* node = node_for(item);
        if (!node) {
            problem(item, QStringLiteral("image is not in the tree"));
            return;
        }
        if (node->item != item && node->iface->role() == QAccessible::Graphic)
            return;
        if (node->item == item && node->iface->role() != QAccessible::Graphic)
            problem(item, "image is a " + role_name(node->iface->role()));
        if (node->iface->role() == QAccessible::Graphic &&
            node->iface->text(QAccessible::Name).isEmpty())
            problem(item, QStringLiteral("image without a label"));
        // Nested image nodes: one picture read as two.
        for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
            auto found = nodes_.constFind(at);
            if (found != nodes_.constEnd() && found->iface->role() == QAccessible::Graphic)
                problem(item, "image inside the image " + name_of(at));
        }
    }

    QQuickWindow* window_;
    QQuickItem* cover_;
    const ui::PoTranslator* spanish_;
    bool covering_ = false;
    QHash<const QQuickItem*, Node> nodes_;
    QList<QQuickItem*> node_items_;
    std::set<std::string> problems_;
};

class WindowAccessibility : public RichWindow {
  protected:
    // The accessible tree of the window as it is now; each problem is reported once per state.
    void check(const std::string& state) {
        settle();
        // An active bridge gives the controls their roles; so does this.
        QAccessible::setActive(true);
        QQuickItem* cover = named_now("sign_in_layer");
        const bool spanish = qml_value("MainWindow.language_code").toString() == "es";
        TreeCheck tree(shown(), cover ? cover : nullptr, spanish ? spanish_.get() : nullptr);
        for (const std::string& problem : tree.run())
            failures_[problem].push_back(state);
    }

    // The press action of the item's node, as assistive technology performs it.
    bool press(QQuickItem* item) {
        QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        if (!node || !node->actionInterface())
            return false;
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }
    static QAccessible::State state_of(QQuickItem* item) {
        QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return node ? node->state() : QAccessible::State();
    }

    void report() {
        if (failures_.empty())
            return;
        std::string text;
        for (const auto& [problem, states] : failures_) {
            text += "  " + problem + "   [";
            for (std::size_t i = 0; i < states.size(); ++i)
                text += (i ? ", " : "") + states[i];
            text += "]\n";
        }
        ADD_FAILURE() << failures_.size() << " accessibility problems:\n" << text;
    }

    // The catalogue's Spanish, to tell an English label from a translated one.
    const std::unique_ptr<ui::PoTranslator> spanish_ = [] {
        auto translator = std::make_unique<ui::PoTranslator>();
        (void)translator->select("es");
        return translator;
    }();
    std::map<std::string, std::vector<std::string>> failures_;
};

TEST_F(WindowAccessibility, EveryStateOfTheWindowIsReadableByAssistiveTechnology) {
    write_commands(commands(false));
    write_first_state();
    // No terminal client at first.
    fs::remove(bin_ / "orilo");

    run([&] {
        step("client missing", [&] {
            ASSERT_TRUE(with_text("orilo code is needed"));
            check("client missing");
        });
        step("checking", [&] {
            fs::copy_file(FAKE_ORILO_PATH, bin_ / "orilo");
            QQuickItem* again = named("check_again_button");
            ASSERT_TRUE(again);
            click(again);
            ASSERT_TRUE(with_text("Opening Orilo..."));
            check("checking");
        });
        step("signed out", [&] {
            open_gate(gate("checked"));
            ASSERT_TRUE(with_text("Sign in to Orilo"));
            check("signed out");
        });
        step("browser", [&] {
            click(named("sign_in_button"));
            ASSERT_TRUE(with_text("Finish in your browser"));
            ASSERT_TRUE(wait_until([&] {
                return text_of(named_now("sign_in_address_field")) == "https://orilo.example/a?c=1";
            }));
            check("browser");
            write_commands(commands(true));
            open_gate(gate("signed-in"));
            ASSERT_TRUE(wait_until([&] { return !seen(named_now("sign_in_layer")); }));
        });
        step("welcome", [&] {
            ASSERT_TRUE(named("welcome_heading"));
            check("welcome");
        });
        step("folder page", [&] {
            click(named("new_conversation_button"));
            ASSERT_TRUE(named("new_conversation_layer"));
            ASSERT_TRUE(named("path_field"));
            check("folder page");
        });
        step("transcript", [&] {
            click(sidebar_row("Everything at once"));
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(with_text("Show me what you can do", pane));
            // The thinking and the first tool's output unfolded.
            click(with_text("Thought", pane));
            ASSERT_TRUE(with_text("The user wants every kind of answer.", pane));
            QQuickItem* first_tool = up_to(with_text("ls", pane), "row");
            ASSERT_TRUE(first_tool);
            click(named("tool_header_area", first_tool));
            ASSERT_TRUE(named("output_view", first_tool));
            // A new turn: a waiting and a running tool, and a question.
            click(named("composer_input", pane));
            type("go on");
            key(Qt::Key_Return);
            ASSERT_TRUE(named("allow_button", pane));
            ASSERT_TRUE(with_text("make", pane));
            check("transcript");
            // The stored answer's link is a link of its own in the tree, labelled by its text.
            QQuickItem* link = named("link_stop", pane);
            QAccessibleInterface* node =
                link ? QAccessible::queryAccessibleInterface(link) : nullptr;
            ASSERT_TRUE(node);
            EXPECT_EQ(node->role(), QAccessible::Link);
            EXPECT_EQ(node->text(QAccessible::Name), "guide");
            EXPECT_GE(node->parent() ? node->parent()->indexOfChild(node) : -1, 0);
            // The mode options say which one is chosen; a press chooses another.
            QQuickItem* edits = up_to(with_text("Edits", pane), "option_index");
            QQuickItem* ask = up_to(with_text("Ask", pane), "option_index");
            ASSERT_TRUE(edits && ask);
            EXPECT_TRUE(state_of(ask).checkable);
            EXPECT_TRUE(state_of(ask).checked);
            EXPECT_FALSE(state_of(edits).checked);
            EXPECT_TRUE(press(edits));
            EXPECT_TRUE(wait_until([&] { return state_of(edits).checked; }, 2s));
            EXPECT_FALSE(state_of(ask).checked);
        });
        step("activity", [&] {
            QQuickItem* button = named("activity_button");
            ASSERT_TRUE(button);
            click(button);
            ASSERT_TRUE(named("activity_list"));
            check("activity");
        });
        step("board", [&] {
            click(with_text("Kanban", named("header")));
            ASSERT_TRUE(named("board_layer"));
            ASSERT_TRUE(wait_until([&] { return card_now("Ship the logo") != nullptr; }));
            check("board");
            click(named("filter_button"));
            ASSERT_TRUE(named("option_name"));
            check("project menu");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("option_name"); }));
            // The pencil of a card the pointer is not over opens its editor.
            QQuickItem* card = card_now("Plan the week");
            ASSERT_TRUE(card);
            QQuickItem* edit = find_seen(
                card, [](QQuickItem* item) { return item->objectName() == "edit_icon_button"; });
            EXPECT_TRUE(press(edit)) << "no pencil on the card";
            const auto editor = [&] { return named_now("title_input", named_now("board_layer")); };
            if (!wait_until([&] { return editor() != nullptr; }, 2s)) {
                ADD_FAILURE() << "pressing the pencil of a card the pointer is not over opened "
                                 "no editor";
                hover(card);
                click(named("edit_icon_button", card));
            }
            ASSERT_TRUE(named("title_input", named("board_layer")));
            check("card editor");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone(editor));
        });
        step("row menu", [&] {
            click(with_text("Classic", named("header")));
            click(sidebar_row("Plan the week"), Qt::RightButton);
            QQuickItem* menu = menu_popup();
            ASSERT_TRUE(menu);
            ASSERT_TRUE(named("delete_entry", menu));
            check("row menu");
            click(named("delete_entry", menu));
            ASSERT_TRUE(with_text("Delete “Plan the week”?", menu));
            check("delete conversation");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));

            click(sidebar_row("Website"), Qt::RightButton);
            menu = menu_popup();
            ASSERT_TRUE(menu);
            click(named("delete_entry", menu));
            QQuickItem* chip = named("delete_chip", menu);
            ASSERT_TRUE(chip);
            check("delete project");
            // The chips are checkable buttons: pressing one checks it.
            const bool was = state_of(chip).checked;
            EXPECT_TRUE(state_of(chip).checkable);
            EXPECT_TRUE(press(chip));
            EXPECT_TRUE(wait_until([&] { return bool(state_of(chip).checked) != was; }, 2s));
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("menu_layer"); }));
        });
        step("usage", [&] {
            click(named("plan_usage_footer"));
            ASSERT_TRUE(named("usage_layer"));
            check("usage");
        });
        step("settings", [&] {
            click(named("settings_button"));
            ASSERT_TRUE(named("settings_flickable"));
            check("settings");
            // A switch is a checkable button: its press flips it as a click does.
            QQuickItem* motion = named("reduce_motion_switch");
            ASSERT_TRUE(motion);
            EXPECT_TRUE(state_of(motion).checkable);
            EXPECT_TRUE(state_of(motion).checked);
            if (press(motion)) {
                EXPECT_TRUE(
                    wait_until([&] { return !qml_value("Theme.reduced_motion").toBool(); }, 2s));
                EXPECT_FALSE(state_of(motion).checked);
                EXPECT_TRUE(press(motion));
                EXPECT_TRUE(
                    wait_until([&] { return qml_value("Theme.reduced_motion").toBool(); }, 2s));
            } else {
                ADD_FAILURE() << "the motion switch has no press";
            }

            click(named("language_button"));
            QQuickItem* spanish = with_text("Español", named("language_menu"));
            ASSERT_TRUE(spanish);
            check("language menu");
            // An option is picked by its press, and says which one is in use.
            QQuickItem* option = up_to(spanish, "in_use");
            ASSERT_TRUE(option);
            EXPECT_FALSE(state_of(option).checked);
            if (!press(option)) {
                ADD_FAILURE() << "the language option has no press";
                click(spanish);
            }
            ASSERT_TRUE(with_text("PROYECTOS", named("sidebar")));
            check("settings (es)");
            key(Qt::Key_Escape);
            EXPECT_TRUE(gone([&] { return named_now("settings_flickable"); }));
        });
        step("spanish", [&] {
            // A sidebar row opens its conversation by its press.
            QQuickItem* row = sidebar_row("Everything at once");
            ASSERT_TRUE(row);
            if (!press(named("row_layer", row))) {
                ADD_FAILURE() << "the sidebar row has no press";
                click(row);
            }
            QQuickItem* pane = named("conversation_pane_layer");
            ASSERT_TRUE(pane);
            ASSERT_TRUE(named("allow_button", pane));
            check("transcript (es)");
            click(with_text("Kanban", named("header")));
            ASSERT_TRUE(wait_until([&] { return card_now("Ship the logo") != nullptr; }));
            check("board (es)");
            // The delete question of a card, asked and answered without the pointer.
            QQuickItem* done = card_now("Ship the logo");
            QQuickItem* trash = named("trash", done);
            ASSERT_TRUE(trash);
            EXPECT_TRUE(press(trash->parentItem()));
            QQuickItem* keep = named("keep_button", done);
            ASSERT_TRUE(keep);
            check("card delete (es)");
            EXPECT_TRUE(press(keep));
            EXPECT_TRUE(wait_until([&] { return !done->property("confirming").toBool(); }));
            // The archive box of a card the pointer is not over archives it.
            QQuickItem* archive = named("archive_button", done);
            ASSERT_TRUE(archive);
            EXPECT_TRUE(press(archive));
            EXPECT_TRUE(gone([&] { return card_now("Ship the logo"); }));
        });
    });
    report();
}

}  // namespace
}  // namespace orilo::app
