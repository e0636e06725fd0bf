/*
 * Holds what a QML item tells assistive technology as attached properties, and passes changes on
 * to readers. A setter returns early on an equal value, otherwise stores the new one and emits
 * changed(); expanded and checked can then also send a state change for the parent, the item this
 * object is attached to. Visibility is sent through a signal connection, whose presence is itself
 * the record that the property is on.
 */
#include "ui/accessible_extra.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "ui/reader_signals.h"

namespace orilo::ui {

AccessibleExtra::AccessibleExtra(QObject* item) : QObject(item) {}

AccessibleExtra* AccessibleExtra::qmlAttachedProperties(QObject* item) {
    return new AccessibleExtra(item);
}

const AccessibleExtra* AccessibleExtra::of(const QObject* object) {
    // Passing false looks the object up without creating it, so an item that never used these
    // properties yields null.
    return qobject_cast<const AccessibleExtra*>(
        qmlAttachedPropertiesObject<AccessibleExtra>(object, false));
}

void AccessibleExtra::set_expandable(bool expandable) {
    if (expandable == expandable_)
        return;
    expandable_ = expandable;
    emit changed();
}

void AccessibleExtra::set_expanded(bool expanded) {
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    emit changed();
    // Qt's bridge sends no change of this state; a reader speaks it from this.
    send_state_change(parent(), "expanded", expanded);
    send_state_change(parent(), "collapsed", !expanded);
}

void AccessibleExtra::set_value(const QString& value) {
    if (value == value_)
        return;
    value_ = value;
    emit changed();
}

void AccessibleExtra::set_level(int level) {
    if (level == level_)
        return;
    level_ = level;
    emit changed();
}

void AccessibleExtra::set_role(int role) {
    if (role == role_)
        return;
    role_ = role;
    emit changed();
}

void AccessibleExtra::set_checked(bool checked) {
    if (checked == checked_)
        return;
    checked_ = checked;
    emit changed();
    // A role of 0, the default, keeps this silent. Setting a role later does not send the checked
    // state by itself.
    if (role_ != 0)
        send_state_change(parent(), "checked", checked);
}

void AccessibleExtra::set_in_text(bool in_text) {
    if (in_text == in_text_)
        return;
    in_text_ = in_text;
    emit changed();
}

void AccessibleExtra::set_sends_visibility(bool sends) {
    auto* item = qobject_cast<QQuickItem*>(parent());
    if (sends == sends_visibility() || !item)
        return;
    if (!sends) {
        QObject::disconnect(*visibility_sent_);
        visibility_sent_.reset();
    } else {
        // Once the change has reached every item inside, and as it stands then.
        visibility_sent_ = connect(item, &QQuickItem::visibleChanged, this, [item] {
            // The queued call reads isVisible() when it runs, so hiding and showing the item in
            // one go sends "visible" twice.
            QMetaObject::invokeMethod(
                item,
                [guard = QPointer<QQuickItem>(item)] {
                    if (guard)
                        send_visibility(guard, guard->isVisible());
                },
                Qt::QueuedConnection);
        });
    }
    emit changed();
}

}  // namespace orilo::ui
