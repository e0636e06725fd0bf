#pragma once

#include <private/qaccessiblequickitem_p.h>

namespace orilo::ui {

// The accessible interface of every item that has accessible properties, but text inputs
// (text_input_accessible.h): Qt's own, with what `AccessibleExtra` adds to it.
class ItemAccessible : public QAccessibleQuickItem {
  public:
    explicit ItemAccessible(QQuickItem* item);

    QAccessible::State state() const override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    using QAccessibleQuickItem::text;
    QRect rect() const override;
};

// Installs the factory that gives items the interface above. Idempotent.
void install_item_accessibility();

}  // namespace orilo::ui
