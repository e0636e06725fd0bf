/*
 * Exposes TextInput and TextEdit items to assistive technology as editable text that can also take
 * focus. A factory, installed once, makes an interface for an item that has an Accessible attached
 * object and is not ignored. The interface reaches the item by property and method names, and
 * keeps one flag to tell the two kinds apart. Text, counts and boundaries all start from
 * shown_text(), so their offsets agree and a masked field gives what it displays. Line requests on
 * a TextEdit follow its drawn lines; other boundaries use Qt's defaults.
 */
#include "ui/text_input_accessible.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QVariant>
#include <algorithm>

#include "ui/shown_lines.h"

namespace orilo::ui {

namespace {

// The `Accessible` attached object of an item: Qt makes it a child of the item.
QObject* accessible_attached(const QQuickItem* item) {
    // The attached type is matched by class name among the direct children only. Null means that
    // the item has no accessible properties set.
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// The accessible items below item: its children that have an interface, and for the others
// their own accessible children, in tree order.
void collect_accessible(const QQuickItem* item, QList<QQuickItem*>& found) {
    // The descent stops at an item that has an interface, since what lies below is for that item
    // to report. Going on would list the same item under two parents.
    for (QQuickItem* child : item->childItems()) {
        if (QAccessible::queryAccessibleInterface(child))
            found.append(child);
        else
            collect_accessible(child, found);
    }
}

// Takes a rectangle in the item's coordinates. An item outside a window has no place on the screen
// and gives an empty one.
QRect screen_rect(const QQuickItem* item, const QRectF& local) {
    QQuickWindow* window = item->window();
    if (!window)
        return {};
    const QRectF scene = item->mapRectToScene(local);
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

// Null tells QAccessible to try its other factories. It asks for the object's own class first and
// then for each base class, so an exact match on the two names also serves types derived from
// them.
QAccessibleInterface* text_input_factory(const QString& class_name, QObject* object) {
    const bool text_input = class_name == QLatin1String("QQuickTextInput");
    if (!text_input && class_name != QLatin1String("QQuickTextEdit"))
        return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    // Like Qt's own items: only an item with accessible properties has an interface.
    QObject* attached = item ? accessible_attached(item) : nullptr;
    if (!attached || attached->property("ignored").toBool())
        return nullptr;
    return new TextInputAccessible(item, attached);
}

}  // namespace

// The class of the item cannot change, so the test is made once; it later chooses between the ways
// the two types give their text, lines and positions.
TextInputAccessible::TextInputAccessible(QQuickItem* input, QObject* attached)
    : QAccessibleObject(input),
      attached_(attached),
      is_text_edit_(input->inherits("QQuickTextEdit")) {}

QQuickItem* TextInputAccessible::input() const {
    return static_cast<QQuickItem*>(object());
}

QWindow* TextInputAccessible::window() const {
    return input()->window();
}

QRect TextInputAccessible::rect() const {
    const QQuickItem* item = input();
    // A hidden or fully transparent item takes no room on the screen, so childAt() of an interface
    // above cannot hit it.
    if (!item->isVisible() || qFuzzyIsNull(item->opacity()))
        return {};
    return screen_rect(item, QRectF(0, 0, item->width(), item->height()));
}

QAccessibleInterface* TextInputAccessible::parent() const {
    const QQuickItem* item = input();
    QQuickWindow* window = item->window();
    const QQuickItem* content = window ? window->contentItem() : nullptr;
    // Climbs until something can stand as the parent. The test for the content item and the root
    // comes first, so the window answers for them before they are asked for interfaces of their
    // own. Without a window the climb ends in null.
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        // The window stands for its content item and the root above it.
        if (above == content || !above->parentItem())
            return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
        // An ignored item is not in the tree: its children are read as its parent's.
        const QObject* attached = accessible_attached(above);
        if (attached && attached->property("ignored").toBool())
            continue;
        // An item without an interface is passed over, just as collect_accessible() looks through
        // it on the way down.
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(above))
            return found;
    }
    return nullptr;
}

// Gathered anew at each call, so an index holds only while the item tree stays the same. child(),
// childCount() and indexOfChild() share this order.
QList<QQuickItem*> TextInputAccessible::accessible_children() const {
    QList<QQuickItem*> found;
    collect_accessible(input(), found);
    return found;
}

QAccessibleInterface* TextInputAccessible::child(int index) const {
    const QList<QQuickItem*> children = accessible_children();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
}

int TextInputAccessible::childCount() const {
    return static_cast<int>(accessible_children().size());
}

int TextInputAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    // An interface whose object is not a QQuickItem casts to null, which is never in the list, so
    // the answer is -1.
    return static_cast<int>(
        accessible_children().indexOf(qobject_cast<QQuickItem*>(child->object())));
}

QAccessibleInterface* TextInputAccessible::childAt(int x, int y) const {
    const QList<QQuickItem*> children = accessible_children();
    // Backwards, because later siblings are drawn over earlier ones of equal z: where two overlap,
    // the one on top is met first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        QAccessibleInterface* child = QAccessible::queryAccessibleInterface(*it);
        if (child && child->rect().contains(x, y))
            return child;
    }
    return nullptr;
}

// Either flag is enough: the item's own property or the one set on its Accessible object.
bool TextInputAccessible::read_only() const {
    return input()->property("readOnly").toBool() ||
           (attached_ && attached_->property("readOnly").toBool());
}

bool TextInputAccessible::masked() const {
    // TextInput.Normal is 0; a password field never shows its text.
    return !is_text_edit_ && input()->property("echoMode").toInt() != 0;
}

QString TextInputAccessible::shown_text() const {
    // Has to come before the other cases: displayText holds what the field draws, while the text
    // property would give the real content away.
    if (masked())
        return input()->property("displayText").toString();
    if (is_text_edit_) {
        // The plain text, also of a rich text edit.
        QString text;
        // Called by name over the whole length. If the call fails, text stays empty.
        QMetaObject::invokeMethod(input(), "getText", Q_RETURN_ARG(QString, text), Q_ARG(int, 0),
                                  Q_ARG(int, input()->property("length").toInt()));
        return text;
    }
    return input()->property("text").toString();
}

QString TextInputAccessible::text(QAccessible::Text kind) const {
    // The name and description are those set in QML, and the value is the shown text. Other kinds
    // give an empty string.
    switch (kind) {
        case QAccessible::Name:
            return attached_ ? attached_->property("name").toString() : QString();
        case QAccessible::Description:
            return attached_ ? attached_->property("description").toString() : QString();
        case QAccessible::Value:
            return shown_text();
        default:
            return {};
    }
}

void TextInputAccessible::setText(QAccessible::Text kind, const QString& text) {
    // Nobody can type into a read-only or disabled input.
    if (kind != QAccessible::Value || read_only() || !input()->isEnabled())
        return;
    // Typed in through the input method: the whole text is replaced by one commit, so the
    // input checks and reports it as an edit of the user's.
    QQuickItem* item = input();
    // The commit below counts its replacement from the cursor. With "hello" and the cursor moved
    // to 0, start 0 and length 5 cover the whole text; with the cursor left at 3 the replacement
    // would begin there.
    item->setProperty("cursorPosition", 0);
    QInputMethodEvent typing;
    typing.setCommitString(text, 0, static_cast<int>(shown_text().size()));
    // sendEvent() delivers before it returns, so the event can live on the stack.
    QCoreApplication::sendEvent(item, &typing);
}

QAccessible::Role TextInputAccessible::role() const {
    if (attached_) {
        bool ok = false;
        // A role that is missing, not a number or NoRole falls through to EditableText.
        const int role = attached_->property("role").toInt(&ok);
        if (ok && role != QAccessible::NoRole)
            return static_cast<QAccessible::Role>(role);
    }
    return QAccessible::EditableText;
}

QAccessible::State TextInputAccessible::state() const {
    const QQuickItem* item = input();
    QAccessible::State state;
    // These flags come from QML. multiLine and focusable are widened further down, so what is set
    // here is only their starting value.
    if (attached_) {
        state.focusable = attached_->property("focusable").toBool();
        state.multiLine = attached_->property("multiLine").toBool();
        state.searchEdit = attached_->property("searchEdit").toBool();
        state.selectableText = attached_->property("selectableText").toBool();
    }
    state.readOnly = read_only();
    // Uses the readOnly flag set just above, so the two must stay in this order. A disabled input
    // is not editable even when it is not read-only.
    state.editable = !state.readOnly && item->isEnabled();
    state.multiLine = state.multiLine || is_text_edit_;
    state.passwordEdit = masked();
    state.disabled = !item->isEnabled();
    const QQuickWindow* window = item->window();
    // Invisible covers the window as well as the item, and an item without a window counts as
    // invisible too.
    state.invisible =
        !window || !window->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity());
    // An input reached by Tab is focusable even if QML does not say so. actionNames() and
    // doAction() rely on this flag.
    state.focusable = state.focusable || item->activeFocusOnTab();
    state.focused = item->hasActiveFocus();
    return state;
}

void* TextInputAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters: the caller turns the void pointer back into the text interface, so it has
    // to point at that base and not at the start of the object.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

// Brings an offset into the text and off the middle of a surrogate pair. In a text of one emoji,
// which takes two UTF-16 units, offset 1 becomes 2, while 0 and 2 stay.
int TextInputAccessible::boundary(int offset) const {
    const QString text = shown_text();
    if (offset <= 0)
        return 0;
    if (offset >= text.size())
        return static_cast<int>(text.size());
    return text[offset].isLowSurrogate() && text[offset - 1].isHighSurrogate() ? offset + 1
                                                                               : offset;
}

void TextInputAccessible::selection(int selection_index, int* start_offset, int* end_offset) const {
    *start_offset = 0;
    *end_offset = 0;
    // An index other than 0, or no selection, leaves the range at 0 to 0.
    if (selection_index != 0 || selectionCount() == 0)
        return;
    *start_offset = input()->property("selectionStart").toInt();
    *end_offset = input()->property("selectionEnd").toInt();
}

int TextInputAccessible::selectionCount() const {
    const QQuickItem* item = input();
    // A bare cursor has equal start and end, which counts as no selection.
    return item->property("selectionStart").toInt() != item->property("selectionEnd").toInt() ? 1
                                                                                              : 0;
}

void TextInputAccessible::addSelection(int start_offset, int end_offset) {
    // An input has one selection; a new one replaces it.
    setSelection(0, start_offset, end_offset);
}

void TextInputAccessible::removeSelection(int selection_index) {
    // With a single selection, index 0 is the only one that can be removed; others are ignored.
    if (selection_index == 0)
        QMetaObject::invokeMethod(input(), "deselect");
}

void TextInputAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
    // There is no second selection to change, so another index leaves the present one alone.
    if (selection_index != 0)
        return;
    // The anchor at the start, the cursor at the end.
    QMetaObject::invokeMethod(input(), "select", Q_ARG(int, boundary(start_offset)),
                              Q_ARG(int, boundary(end_offset)));
}

int TextInputAccessible::cursorPosition() const {
    return input()->property("cursorPosition").toInt();
}

void TextInputAccessible::setCursorPosition(int position) {
    // Out of range positions are pulled in by boundary(): -5 goes to the start and 100 in a text
    // of 10 goes to the end.
    input()->setProperty("cursorPosition", boundary(position));
}

QString TextInputAccessible::text(int start_offset, int end_offset) const {
    const QString text = shown_text();
    const int start = std::clamp(start_offset, 0, static_cast<int>(text.size()));
    // The lower limit is start, so a reversed range gives an empty text and not a negative length.
    const int end = std::clamp(end_offset, start, static_cast<int>(text.size()));
    return text.mid(start, end - start);
}

// Answers for a TextEdit from the lines as its document wraps them. When it returns false it has
// written none of the outputs, so the callers can pass the same pointers on to Qt's default.
bool TextInputAccessible::shown_line(int offset, int step, QString* line, int* start_offset,
                                     int* end_offset) const {
    // textDocument gives a wrapper, and the QTextDocument is taken out of it. For a TextInput the
    // pointer stays null, which leads to the false below.
    const auto* edit =
        is_text_edit_ ? input()->property("textDocument").value<QQuickTextDocument*>() : nullptr;
    const QTextDocument* document = edit ? edit->textDocument() : nullptr;
    if (!document)
        return false;
    *line = line_text(shown_text(), shown_line_starts(*document), offset, step, start_offset,
                      end_offset);
    return true;
}

QString TextInputAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* start_offset, int* end_offset) const {
    QString line;
    // The boundary is tested first, so the document is laid out and its lines gathered only for
    // line requests. On the first line there is none before, and shown_line() still returns true
    // with an empty text.
    if (boundary == QAccessible::LineBoundary &&
        shown_line(offset, -1, &line, start_offset, end_offset))
        return line;
    // Reached for other boundaries and for a TextInput; the default works from text() and
    // characterCount().
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start_offset, end_offset);
}

QString TextInputAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start_offset, int* end_offset) const {
    QString line;
    // Step 1 is the drawn line after the one that holds offset, which in a wrapped paragraph may
    // start in the middle of a sentence.
    if (boundary == QAccessible::LineBoundary &&
        shown_line(offset, 1, &line, start_offset, end_offset))
        return line;
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start_offset, end_offset);
}

QString TextInputAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* start_offset, int* end_offset) const {
    QString line;
    // Step 0 keeps to the line that holds offset; an offset where a line starts belongs to that
    // line, not to the one before.
    if (boundary == QAccessible::LineBoundary &&
        shown_line(offset, 0, &line, start_offset, end_offset))
        return line;
    return QAccessibleTextInterface::textAtOffset(offset, boundary, start_offset, end_offset);
}

int TextInputAccessible::characterCount() const {
    // Counts UTF-16 units, as the offsets do, so an emoji outside the basic plane counts as 2.
    return static_cast<int>(shown_text().size());
}

QRect TextInputAccessible::characterRect(int offset) const {
    QRectF local;
    // The rectangle comes back in the item's coordinates and is then mapped to the screen. If the
    // call fails, it stays empty.
    QMetaObject::invokeMethod(input(), "positionToRectangle", Q_RETURN_ARG(QRectF, local),
                              Q_ARG(int, boundary(offset)));
    return screen_rect(input(), local);
}

int TextInputAccessible::offsetAtPoint(const QPoint& point) const {
    // Screen to item coordinates, the reverse of what characterRect() does.
    const QPointF local = input()->mapFromGlobal(QPointF(point));
    if (is_text_edit_) {
        int offset = -1;
        // offset keeps its -1 if the call does not go through.
        QMetaObject::invokeMethod(input(), "positionAt", Q_RETURN_ARG(int, offset),
                                  Q_ARG(qreal, local.x()), Q_ARG(qreal, local.y()));
        return offset;
    }
    QVariant offset;
    // With a point as its argument, this query answers with the text position at that point and
    // not with the cursor's own. An invalid result gives -1.
    QMetaObject::invokeMethod(input(), "inputMethodQuery", Q_RETURN_ARG(QVariant, offset),
                              Q_ARG(Qt::InputMethodQuery, Qt::ImCursorPosition),
                              Q_ARG(QVariant, local));
    return offset.isValid() ? offset.toInt() : -1;
}

void TextInputAccessible::scrollToSubstring(int, int) {}

QString TextInputAccessible::attributes(int, int* start_offset, int* end_offset) const {
    // Plain text: one run without attributes.
    *start_offset = 0;
    *end_offset = characterCount();
    return {};
}

QStringList TextInputAccessible::actionNames() const {
    // The action is offered on the same condition that doAction() tests, so a listed action is one
    // that it will carry out while the state stays the same.
    if (state().focusable)
        return {QAccessibleActionInterface::setFocusAction()};
    return {};
}

void TextInputAccessible::doAction(const QString& action_name) {
    // Tested again, because the input may have stopped being focusable since the names were read.
    // Unknown action names do nothing.
    if (action_name == QAccessibleActionInterface::setFocusAction() && state().focusable)
        input()->forceActiveFocus();
}

QStringList TextInputAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

void install_text_input_accessibility() {
    // The static is initialised once even when first calls come from several threads, so repeated
    // calls install a single factory. QAccessible asks later factories first, which puts this one
    // ahead of those installed before it.
    static const bool installed = [] {
        QAccessible::installFactory(text_input_factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orilo::ui
