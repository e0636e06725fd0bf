#include "ui/item_accessible.h"

#include <private/qquickitem_p.h>

#include <QQuickWindow>

#include "ui/accessible_extra.h"
#include "ui/text_block_accessible.h"

namespace orilo::ui {

namespace {

// Asked with the most derived class name first, so it answers before Qt's own factory, which
// answers only for the name QQuickItem.
QAccessibleInterface* item_factory(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return nullptr;
    // Asked while the item is made, before its properties are set: whether it is a styled
    // text is known only later.
    if (item->inherits("QQuickText"))
        return new TextBlockAccessible(item);
    return new ItemAccessible(item);
}

}  // namespace

ItemAccessible::ItemAccessible(QQuickItem* item) : QAccessibleQuickItem(item) {}

QAccessible::State ItemAccessible::state() const {
    QAccessible::State state = QAccessibleQuickItem::state();
    const AccessibleExtra* extra = AccessibleExtra::of(object());
    if (extra && extra->role() != 0) {
        state.checkable = true;
        state.checked = extra->checked();
    }
    if (extra && extra->in_text()) {
        // Shown as its item is: Qt's own takes a place without a size for hidden.
        const QQuickWindow* window = item()->window();
        state.invisible = !window || !window->isVisible() || !item()->isVisible() ||
                          qFuzzyIsNull(item()->opacity());
    }
    if (extra && extra->expandable()) {
        state.expandable = true;
        state.expanded = extra->expanded();
        state.collapsed = !extra->expanded();
    }
    return state;
}

QAccessible::Role ItemAccessible::role() const {
    if (const AccessibleExtra* extra = AccessibleExtra::of(object()); extra && extra->role() != 0)
        return static_cast<QAccessible::Role>(extra->role());
    return QAccessibleQuickItem::role();
}

QString ItemAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        if (const AccessibleExtra* extra = AccessibleExtra::of(object());
            extra && !extra->value().isEmpty())
            return extra->value();
    return QAccessibleQuickItem::text(kind);
}

QRect ItemAccessible::rect() const {
    const AccessibleExtra* extra = AccessibleExtra::of(object());
    if (extra && extra->in_text() && !item()->hasActiveFocus()) {
        const QRect place = QAccessibleQuickItem::rect();
        return QRect(place.topLeft(), QSize(0, 0));
    }
    return QAccessibleQuickItem::rect();
}

void install_item_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&item_factory);
        return true;
    }();
    (void)installed;
}

}  // namespace orilo::ui
