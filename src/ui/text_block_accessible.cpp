/*
 * Gives assistive technology the text of a rich Text item, with its drawn lines and character
 * places, and splits a list into child interfaces. Two tests steer the calls: the role decides
 * whether children are list items, and document() decides whether text comes from the laid-out
 * document or from ItemAccessible. Item interfaces are made on demand by child() and kept in
 * items_ until this object goes. Line requests pass through line() to the helpers that read the
 * document's layout.
 */
#include "ui/text_block_accessible.h"

#include <private/qquicktext_p_p.h>
#include <private/qquicktextdocument_p.h>

#include <QAbstractTextDocumentLayout>
#include <QQuickWindow>
#include <QTextDocument>
#include <algorithm>

#include "ui/list_item_accessible.h"
#include "ui/shown_lines.h"

namespace orilo::ui {

TextBlockAccessible::TextBlockAccessible(QQuickItem* text) : ItemAccessible(text) {}

TextBlockAccessible::~TextBlockAccessible() {
    // child() registered these interfaces, so they are deleted together with the list that they
    // describe.
    for (QAccessible::Id id : items_)
        QAccessible::deleteAccessibleInterface(id);
}

// Counted from the current text at each call, so the count can drop below the number of interfaces
// already in items_.
int TextBlockAccessible::item_count() const {
    if (role() != QAccessible::List || !document())
        return 0;
    return static_cast<int>(list_items(plain_text()).size());
}

QAccessibleInterface* TextBlockAccessible::child(int index) const {
    if (role() != QAccessible::List)
        return ItemAccessible::child(index);
    if (index < 0 || index >= item_count())
        return nullptr;
    // Fills every place up to index, so that a place in items_ is also the item's number: asking
    // for item 2 first makes 0, 1 and 2. Later calls reuse the registered ids, so a client keeps
    // meeting the same interface for the same place.
    while (static_cast<int>(items_.size()) <= index)
        items_.push_back(QAccessible::registerAccessibleInterface(new ListItemAccessible(
            static_cast<QQuickItem*>(object()), static_cast<int>(items_.size()))));
    return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
}

int TextBlockAccessible::childCount() const {
    if (role() != QAccessible::List)
        return ItemAccessible::childCount();
    return item_count();
}

int TextBlockAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (role() != QAccessible::List)
        return ItemAccessible::indexOfChild(child);
    // Searches only the interfaces made so far. One left from a longer text is still found, but
    // gives -1 because its place is past the current count.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (QAccessible::accessibleInterface(items_[i]) == child)
            return static_cast<int>(i) < item_count() ? static_cast<int>(i) : -1;
    return -1;
}

QAccessibleInterface* TextBlockAccessible::childAt(int x, int y) const {
    if (role() != QAccessible::List)
        return ItemAccessible::childAt(x, y);
    // The point is in screen coordinates, like the items' rectangles. The first item that contains
    // it wins, and child() makes the interfaces not asked for before.
    for (int i = 0; i < item_count(); ++i)
        if (QAccessibleInterface* item = child(i); item && item->rect().contains(x, y))
            return item;
    return nullptr;
}

QTextDocument* TextBlockAccessible::document() const {
    // The cast needs the item to be a QQuickText, which whoever constructs this object must see
    // to.
    auto* shown = static_cast<QQuickText*>(item());
    if (shown->textFormat() != QQuickText::RichText)
        return nullptr;
    QQuickTextPrivate* text = QQuickTextPrivate::get(shown);
    // The extra data is allocated only on demand, so it has to be checked before doc is read.
    return text->extra.isAllocated() ? text->extra->doc : nullptr;
}

QString TextBlockAccessible::plain_text() const {
    const QTextDocument* shown = document();
    return shown ? shown->toPlainText() : QString();
}

void* TextBlockAccessible::interface_cast(QAccessible::InterfaceType type) {
    // By its role too: a reader asks once which interfaces a node has, maybe before its text
    // is laid out. A list's text is its items': a reader would read it twice.
    const QAccessible::Role shown_as = role();
    if (type == QAccessible::TextInterface && shown_as == QAccessible::List)
        return nullptr;
    // A Paragraph can pass here with no document yet; the text methods then answer through
    // ItemAccessible until there is one.
    if (type == QAccessible::TextInterface && (document() || shown_as == QAccessible::Paragraph))
        return static_cast<QAccessibleTextInterface*>(this);
    return ItemAccessible::interface_cast(type);
}

QString TextBlockAccessible::text(int start_offset, int end_offset) const {
    if (!document())
        return ItemAccessible::text(start_offset, end_offset);
    const QString all = plain_text();
    const int start = std::clamp(start_offset, 0, static_cast<int>(all.size()));
    // Clamped from start, so a reversed range is empty: in a text of 10, 8 to 3 becomes 8 to 8,
    // and -2 to 50 becomes the whole text.
    const int end = std::clamp(end_offset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

int TextBlockAccessible::characterCount() const {
    if (!document())
        return ItemAccessible::characterCount();
    return static_cast<int>(plain_text().size());
}

// Callers check document() first, as it is used here without a test. The text and the line starts
// come from the same document, so their offsets agree.
QString TextBlockAccessible::line(int offset, int step, int* start_offset, int* end_offset) const {
    const QTextDocument* shown = document();
    return line_text(shown->toPlainText(), shown_line_starts(*shown), offset, step, start_offset,
                     end_offset);
}

QString TextBlockAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                              int* start_offset, int* end_offset) const {
    if (!document())
        return ItemAccessible::textBeforeOffset(offset, boundary, start_offset, end_offset);
    if (boundary == QAccessible::LineBoundary)
        return line(offset, -1, start_offset, end_offset);
    // For characters, words and the other boundaries Qt's default searches what text() and
    // characterCount() give. Naming the class skips the ItemAccessible version.
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start_offset, end_offset);
}

QString TextBlockAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start_offset, int* end_offset) const {
    if (!document())
        return ItemAccessible::textAfterOffset(offset, boundary, start_offset, end_offset);
    // From the last line there is no next one, and the answer is an empty text at offset.
    if (boundary == QAccessible::LineBoundary)
        return line(offset, 1, start_offset, end_offset);
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start_offset, end_offset);
}

QString TextBlockAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* start_offset, int* end_offset) const {
    if (!document())
        return ItemAccessible::textAtOffset(offset, boundary, start_offset, end_offset);
    // Step 0 is the line that holds offset; an offset equal to the text's length gives the last
    // line.
    if (boundary == QAccessible::LineBoundary)
        return line(offset, 0, start_offset, end_offset);
    return QAccessibleTextInterface::textAtOffset(offset, boundary, start_offset, end_offset);
}

// Goes from the document's coordinates to the item's, then to the scene and the screen. Without a
// document or a window that path does not exist, and ItemAccessible answers.
QRect TextBlockAccessible::characterRect(int offset) const {
    const QTextDocument* shown = document();
    const QQuickItem* text = item();
    QQuickWindow* window = text->window();
    if (!shown || !window)
        return ItemAccessible::characterRect(offset);
    const QRectF local = shown_character_rect(*shown, offset);
    if (local.isEmpty())
        return {};
    // The document starts inside the item's padding, so the padding is added before mapping;
    // offsetAtPoint() takes it off again on the way back.
    const QPointF padding(text->property("leftPadding").toReal(),
                          text->property("topPadding").toReal());
    const QRectF scene = text->mapRectToScene(local.translated(padding));
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

int TextBlockAccessible::offsetAtPoint(const QPoint& point) const {
    QTextDocument* shown = document();
    const QQuickItem* text = item();
    if (!shown)
        return ItemAccessible::offsetAtPoint(point);
    const QPointF padding(text->property("leftPadding").toReal(),
                          text->property("topPadding").toReal());
    const QPointF local = text->mapFromGlobal(QPointF(point)) - padding;
    // An exact hit gives -1 for a point that is on no character, where a fuzzy one would give the
    // nearest position.
    return shown->documentLayout()->hitTest(local, Qt::ExactHit);
}

}  // namespace orilo::ui
