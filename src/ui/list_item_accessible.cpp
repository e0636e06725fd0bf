/*
 * Presents one item of a shown list to Qt's accessibility as a view onto the list's own text,
 * storing only the list and an index. Queries that need the item call span(), which looks up the
 * list's interface again, splits its text into items and gives the item's start and end there.
 * Offsets that callers pass and receive count from the item's start, so methods add item.start
 * before asking the list and subtract it from the answer. Once the list or the item is gone the
 * span is empty, isValid() turns false, and texts and rectangles come back empty.
 */
#include "ui/list_item_accessible.h"

#include <QQuickItem>
#include <algorithm>

#include "ui/shown_lines.h"
#include "ui/text_block_accessible.h"

namespace orilo::ui {

ListItemAccessible::ListItemAccessible(QQuickItem* list, int index) : list_(list), index_(index) {}

ListItemAccessible::Span ListItemAccessible::span() const {
    // The QPointer turns null when the list is destroyed, and the cast gives null for an interface
    // of another kind; both end in the empty span.
    auto* list = list_ ? dynamic_cast<TextBlockAccessible*>(
                             QAccessible::queryAccessibleInterface(list_.data()))
                       : nullptr;
    if (!list)
        return {};
    const std::vector<LineRange> items = list_items(list->text(0, list->characterCount()));
    // The text may have shrunk since this node was made: index 2 no longer exists in a list of two
    // items.
    if (index_ >= static_cast<int>(items.size()))
        return {};
    const LineRange& item = items[static_cast<std::size_t>(index_)];
    return {list, item.start, item.end};
}

bool ListItemAccessible::isValid() const {
    return span().list != nullptr;
}

QWindow* ListItemAccessible::window() const {
    const Span item = span();
    return item.list ? item.list->window() : nullptr;
}

QAccessibleInterface* ListItemAccessible::parent() const {
    return span().list;
}

QString ListItemAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name)
        return {};
    return text(0, characterCount());
}

QRect ListItemAccessible::rect() const {
    const Span item = span();
    // An empty item has no last character, and end - 1 would fall before its start.
    if (!item.list || item.end <= item.start)
        return {};
    // From its first line's top to its last line's bottom, as wide as the list.
    const QRect list = item.list->rect();
    const QRect first = item.list->characterRect(item.start);
    const QRect last = item.list->characterRect(item.end - 1);
    return QRect(QPoint(list.left(), first.top()), QPoint(list.right(), last.bottom()));
}

QAccessible::State ListItemAccessible::state() const {
    const Span item = span();
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !item.list || item.list->state().invisible;
    return state;
}

void* ListItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must come before the conversion to void*: the two bases lie at different addresses,
    // and the caller reads the pointer as a text interface.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

void ListItemAccessible::selection(int, int* start_offset, int* end_offset) const {
    *start_offset = 0;
    *end_offset = 0;
}

QString ListItemAccessible::text(int start_offset, int end_offset) const {
    const Span item = span();
    if (!item.list)
        return {};
    const int length = item.end - item.start;
    // For an item at 10 to 15, text(2, 99) becomes 2 to 5 and reads 12 to 15 of the list; text(4,
    // 1) gives an empty range at 4.
    const int start = std::clamp(start_offset, 0, length);
    const int end = std::clamp(end_offset, start, length);
    return item.list->text(item.start + start, item.start + end);
}

QString ListItemAccessible::within(int offset, int step, QAccessible::TextBoundaryType boundary,
                                   int* start_offset, int* end_offset) const {
    *start_offset = *end_offset = 0;
    const Span item = span();
    // An offset equal to the length is accepted, as the place after the last character.
    if (!item.list || offset < 0 || offset > item.end - item.start)
        return {};
    const int at = item.start + offset;
    int start = 0, end = 0;
    if (step < 0)
        item.list->textBeforeOffset(at, boundary, &start, &end);
    else if (step > 0)
        item.list->textAfterOffset(at, boundary, &start, &end);
    else
        item.list->textAtOffset(at, boundary, &start, &end);
    // For an item at 10 to 15 whose previous line is 4 to 10, both ends clamp to 10 and the answer
    // is empty, not the neighbour's text.
    start = std::clamp(start, item.start, item.end);
    end = std::clamp(end, start, item.end);
    *start_offset = start - item.start;
    *end_offset = end - item.start;
    // Read again from the list, since the piece it returned above was not yet cut to the item.
    return item.list->text(start, end);
}

QString ListItemAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                             int* start_offset, int* end_offset) const {
    return within(offset, -1, boundary, start_offset, end_offset);
}

QString ListItemAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start_offset, int* end_offset) const {
    return within(offset, 1, boundary, start_offset, end_offset);
}

QString ListItemAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                         int* start_offset, int* end_offset) const {
    return within(offset, 0, boundary, start_offset, end_offset);
}

int ListItemAccessible::characterCount() const {
    const Span item = span();
    return item.end - item.start;
}

QRect ListItemAccessible::characterRect(int offset) const {
    const Span item = span();
    // Stricter than within(): there is no character at the end offset to measure.
    if (!item.list || offset < 0 || offset >= item.end - item.start)
        return {};
    return item.list->characterRect(item.start + offset);
}

int ListItemAccessible::offsetAtPoint(const QPoint& point) const {
    const Span item = span();
    const int at = item.list ? item.list->offsetAtPoint(point) : -1;
    // A point over another item of the same list gives -1 too, as does a missing item, whose start
    // and end are both 0.
    return at >= item.start && at < item.end ? at - item.start : -1;
}

// Reports the whole item as a single run without attributes, whatever the offset.
QString ListItemAccessible::attributes(int, int* start_offset, int* end_offset) const {
    *start_offset = 0;
    *end_offset = characterCount();
    return {};
}

}  // namespace orilo::ui
