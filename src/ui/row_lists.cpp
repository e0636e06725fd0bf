#include "ui/row_lists.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>

namespace orilo::ui {

namespace {

bool is_list_view(const QQuickItem* item) {
    return item->inherits("QQuickListView");
}

bool has_method(const QQuickItem* item, const char* signature) {
    return item->metaObject()->indexOfMethod(signature) >= 0;
}

// The item that holds the rows.
QQuickItem* holder_of(QQuickItem* list) {
    if (is_list_view(list))
        return list->property("contentItem").value<QQuickItem*>();
    return list;
}

}  // namespace

// A row's index: its `keyboard_row()` where its list reads its rows in an order of its own,
// else its own `index` property, or the one its delegate context gives.
int row_index(const QQuickItem* item) {
    QVariant index;
    if (has_method(item, "keyboard_row()"))
        QMetaObject::invokeMethod(const_cast<QQuickItem*>(item), "keyboard_row",
                                  Q_RETURN_ARG(QVariant, index));
    else
        index = item->property("index");
    if (!index.isValid()) {
        if (QQmlContext* context = qmlContext(item))
            index = context->contextProperty(QStringLiteral("index"));
    }
    bool ok = false;
    const int value = index.toInt(&ok);
    return ok && index.isValid() ? value : -1;
}

namespace {

QQuickItem* row_item(QQuickItem* list, int index) {
    // A ListView's row counts once it is whole: rows near its view are made bit by bit.
    if (is_list_view(list)) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, index));
        return item && item->isVisible() ? item : nullptr;
    }
    QQuickItem* holder = holder_of(list);
    if (!holder)
        return nullptr;
    for (QQuickItem* child : holder->childItems())
        if (child->isVisible() && row_index(child) == index)
            return child;
    return nullptr;
}

}  // namespace

void lay_out_rows(QQuickItem* list) {
    if (is_list_view(list))
        QMetaObject::invokeMethod(list, "forceLayout");
}

bool is_row_list(const QQuickItem* item) {
    return is_list_view(item) || has_method(item, "keyboard_made(QVariant)");
}

int row_count(QQuickItem* list) {
    if (is_list_view(list))
        return list->property("count").toInt();
    // A list that makes items for only some of its rows says how many it has.
    if (const QVariant rows = list->property("row_count"); rows.isValid())
        return rows.toInt();
    int count = 0;
    for (QQuickItem* child : list->childItems())
        count = std::max(count, row_index(child) + 1);
    return count;
}

bool row_made(QQuickItem* list, int index) {
    if (is_list_view(list))
        return row_item(list, index) != nullptr;
    QVariant made;
    QMetaObject::invokeMethod(list, "keyboard_made", Q_RETURN_ARG(QVariant, made),
                              Q_ARG(QVariant, index));
    return made.toBool();
}

QQuickItem* make_row(QQuickItem* list, int index) {
    if (has_method(list, "keyboard_make(QVariant)")) {
        QMetaObject::invokeMethod(list, "keyboard_make", Q_ARG(QVariant, index));
    } else if (is_list_view(list)) {
        constexpr int contain = 4;  // ListView.Contain
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index),
                                  Q_ARG(int, contain));
    }
    if (is_list_view(list))
        QMetaObject::invokeMethod(list, "forceLayout");
    return row_made(list, index) ? row_item(list, index) : nullptr;
}

int row_place(QQuickItem* list, const QQuickItem* item, QQuickItem** row) {
    QQuickItem* holder = holder_of(list);
    const QQuickItem* child = item;
    while (child && child->parentItem() != holder)
        child = child->parentItem();
    if (row)
        *row = nullptr;
    const int count = row_count(list);
    if (!child || !holder)
        return count;
    const int index = row_index(child);
    if (index >= 0) {
        if (row)
            *row = const_cast<QQuickItem*>(child);
        return index;
    }
    // A header lies above the rows, a footer below them.
    for (QQuickItem* other : holder->childItems())
        if (row_index(other) >= 0 && other->y() < child->y())
            return count;
    return -1;
}

int first_row_to_make(double from, double to, int count, bool forward,
                      const std::function<bool(int)>& made) {
    if (forward) {
        const double start = std::max(0.0, std::floor(from) + 1);
        for (double r = start; r < to && r < count; ++r)
            if (!made(int(r)))
                return int(r);
    } else {
        const double start = std::min(double(count - 1), std::ceil(from) - 1);
        for (double r = start; r > to && r >= 0; --r)
            if (!made(int(r)))
                return int(r);
    }
    return -1;
}

}  // namespace orilo::ui
