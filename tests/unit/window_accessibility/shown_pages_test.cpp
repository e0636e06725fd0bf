// A screen reader keeps the nodes it has read, with their states, and takes changes from the
// events the window sends. A page shown by a change of view must reach it as visible: the
// window sends the state on the accessibility bus's own connection (here a real dbus-daemon,
// with the connection opened under the bridge's name), and a listener on that bus hears it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <string>
#include <vector>

#include "support/private_session_bus.h"
#include "support/wait_until.h"
#include "ui/main_window.h"

namespace orilo::ui {
namespace {

// What a reader hears: the "StateChanged" signals of the bus.
class StateListener : public QObject {
    Q_OBJECT
  public:
    struct Change {
        QString path;
        QString state;
        int on;
    };
    std::vector<Change> changes;

    bool heard(const QString& path, const QString& state, int on) const {
        for (const Change& change : changes)
            if (change.path == path && change.state == state && change.on == on)
                return true;
        return false;
    }

  public slots:
    void state_changed(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2)
            return;
        changes.push_back({message.path(), arguments[0].toString(), arguments[1].toInt()});
    }
};

QString path_of(QQuickItem* item) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(item);
    return node ? QStringLiteral("/org/a11y/atspi/accessible/") +
                      QString::number(QAccessible::uniqueId(node))
                : QString();
}

class ShownPages : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus_.address().empty()) << "no dbus-daemon";
        const QString address = QString::fromStdString(bus_.address());
        bridge_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("a11y")));
        listener_bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("reader")));
        ASSERT_TRUE(bridge_->isConnected() && listener_bus_->isConnected());
        ASSERT_TRUE(listener_bus_->connect(
            QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
            QStringLiteral("StateChanged"), &listener_, SLOT(state_changed(QDBusMessage))));

        auto created = MainWindow::create();
        ASSERT_TRUE(created.ok()) << created.error().toStdString();
        window_ = std::move(created).value();
        window_->theme()->write_reduced_motion(true);
        window_->write_account_state(4);
        window_->window()->show();
        ASSERT_TRUE(testing_support::wait_until([this] { return window_->content_ready(); }));
        QAccessible::setActive(true);
    }
    void TearDown() override {
        window_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
    }

    // A text of the board's column headers, which the reader met while the board was hidden.
    QQuickItem* board_text(const QString& text) {
        return find_text(window_->window()->findChild<QQuickItem*>(QStringLiteral("board_layer")),
                         text);
    }
    static QQuickItem* find_text(QQuickItem* item, const QString& text) {
        if (!item)
            return nullptr;
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = find_text(child, text))
                return found;
        return nullptr;
    }

    testing_support::PrivateSessionBus bus_;
    std::unique_ptr<QDBusConnection> bridge_;
    std::unique_ptr<QDBusConnection> listener_bus_;
    StateListener listener_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ShownPages, AViewShownAndHiddenAgainReachesTheReaderWithItsVisibility) {
    QQuickItem* column = board_text(QStringLiteral("In review"));
    ASSERT_NE(column, nullptr);
    ASSERT_FALSE(column->isVisible());
    const QString path = path_of(column);
    ASSERT_FALSE(path.isEmpty());

    window_->write_view(1);
    EXPECT_TRUE(testing_support::wait_until([&] {
        return listener_.heard(path, QStringLiteral("visible"), 1);
    })) << "the board's column was never said to be visible";
    EXPECT_TRUE(column->isVisible());

    window_->write_view(0);
    EXPECT_TRUE(testing_support::wait_until([&] {
        return listener_.heard(path, QStringLiteral("visible"), 0);
    })) << "the board's column was never said to be hidden again";
}

}  // namespace
}  // namespace orilo::ui

#include "shown_pages_test.moc"
