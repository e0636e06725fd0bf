#include "ui/reader_signals.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QQuickItem>

namespace orilo::ui {

namespace {

// The name under which the bridge opens its connection to the accessibility bus.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

QString path_of(QAccessibleInterface* node) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(node));
}

// An object reference of AT-SPI: the sender's bus name and the node's path.
QVariant reference(const QDBusConnection& bus, const QString& path) {
    QDBusArgument argument;
    argument.beginStructure();
    argument << bus.baseService() << QDBusObjectPath(path);
    argument.endStructure();
    return QVariant::fromValue(argument);
}

void send(const QDBusConnection& bus, QAccessibleInterface* node, const char* state, bool on) {
    const QString path = path_of(node);
    QDBusMessage message = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    message << QString::fromLatin1(state) << int(on) << 0
            << QVariant::fromValue(QDBusVariant(reference(bus, path))) << reference(bus, kRootPath);
    bus.send(message);
}

bool has_accessible_properties(QQuickItem* item) {
    for (QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return true;
    return false;
}

void send_subtree(const QDBusConnection& bus, QQuickItem* item, bool shown) {
    // What stays hidden inside a shown subtree keeps its state.
    if (shown && !item->isVisible())
        return;
    if (has_accessible_properties(item))
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item))
            send(bus, node, "visible", shown);
    for (QQuickItem* child : item->childItems())
        send_subtree(bus, child, shown);
}

}  // namespace

void send_state_change(QObject* object, const char* state, bool on) {
    const QDBusConnection bus(kBridgeConnection);
    if (!object || !bus.isConnected())
        return;
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object))
        send(bus, node, state, on);
}

void send_visibility(QQuickItem* item, bool shown) {
    const QDBusConnection bus(kBridgeConnection);
    if (!item || !bus.isConnected())
        return;
    send_subtree(bus, item, shown);
}

}  // namespace orilo::ui
