// The folder dialog through the desktop portal: a private session bus (a real dbus-daemon)
// on which a fake portal answers the file chooser's requests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariantMap>
#include <memory>
#include <string>

#include "app/folder_dialog.h"
#include "support/private_session_bus.h"

namespace orilo::app {
namespace {

// Starts a private session bus before anything reaches for one, and ends it afterwards.
class PrivateBus : public ::testing::Environment {
  public:
    // The bus comes before the application, and its address is copied to a static so that the
    // fixture can connect to the same daemon. TearDown goes in reverse, so the application ends
    // while its bus still runs.
    void SetUp() override {
        bus_ = std::make_unique<testing_support::PrivateSessionBus>();
        ASSERT_FALSE(bus_->address().empty());
        address = bus_->address();
        app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
    void TearDown() override {
        app_.reset();
        bus_.reset();
    }

    static inline std::string address;

  private:
    // QCoreApplication keeps references to argc and argv, so they are members declared before
    // app_. The name takes 18 characters plus the terminating null.
    int argc_ = 1;
    char name_[19] = "folder_portal_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<testing_support::PrivateSessionBus> bus_;
    std::unique_ptr<QCoreApplication> app_;
};

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// environment.
[[maybe_unused]] auto* const bus = ::testing::AddGlobalTestEnvironment(new PrivateBus);

// The file chooser as the portal offers it. Each request is answered with the next response
// code and folder.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

  public:
    explicit FakePortal(QDBusConnection connection) : connection_(std::move(connection)) {}

    struct Answer {
        uint code;
        QString uri;
    };
    // Used up from the front, one per request; once empty, requests get code 1 and no folder.
    QList<Answer> answers;
    QString title;
    QVariantMap options;
    int requests = 0;

  public slots:
    // Exported as a D-Bus method, so its name and parameter types are the wire signature. It
    // returns the request's handle at once and sends the outcome later as a Response signal on
    // that path.
    QDBusObjectPath OpenFile(const QString&, const QString& dialog_title,
                             const QVariantMap& dialog_options) {
        ++requests;
        title = dialog_title;
        options = dialog_options;
        // The caller's unique name becomes a path element: ":1.42" loses its colon and turns into
        // "1_42", since object paths allow no dots. With token "t" the handle ends in
        // /request/1_42/t.
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = dialog_options.value("handle_token").toString();
        const QString handle =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        // Taken now, not in the timer, so answers go to requests in the order they arrive.
        const Answer answer = answers.isEmpty() ? Answer{1, {}} : answers.takeFirst();
        // Runs on a later pass of the event loop, after this slot has returned the handle. With
        // the portal as context, the timer is dropped if the portal is destroyed first.
        QTimer::singleShot(0, this, [this, handle, answer] {
            QDBusMessage response =
                QDBusMessage::createSignal(handle, QStringLiteral("org.freedesktop.portal.Request"),
                                           QStringLiteral("Response"));
            QVariantMap results;
            if (!answer.uri.isEmpty())
                results.insert(QStringLiteral("uris"), QStringList{answer.uri});
            response << answer.code << results;
            connection_.send(response);
        });
        return QDBusObjectPath(handle);
    }

  private:
    QDBusConnection connection_;
};

class FolderPortal : public ::testing::Test {
  protected:
    void SetUp() override {
        portal_bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(PrivateBus::address), QStringLiteral("fake-portal")));
        ASSERT_TRUE(portal_bus->isConnected());
        portal = std::make_unique<FakePortal>(*portal_bus);
        // The object is registered before the service name, so whoever sees the name can already
        // call it.
        ASSERT_TRUE(portal_bus->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"),
                                               portal.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portal_bus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    // The portal holds a copy of the connection, and Qt closes it when the last copy is gone, so
    // both are released and the next test can reuse the name "fake-portal".
    void TearDown() override {
        portal_bus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portal_bus->unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        portal_bus.reset();
    }

    void open(std::string id, std::string start = "") {
        open_folder_dialog(
            {std::move(id), "Elige una carpeta de trabajo", std::move(start)}, runtime,
            [](Closure) { ADD_FAILURE() << "the portal answered, zenity is not needed"; },
            [this](std::string got_id, std::string folder) {
                chosen.push_back(got_id + " " + folder);
            },
            [](std::string) { ADD_FAILURE() << "the portal answered"; });
    }

    std::unique_ptr<QDBusConnection> portal_bus;
    std::unique_ptr<FakePortal> portal;
    WorkerRuntime runtime;
    std::vector<std::string> chosen;
};

TEST_F(FolderPortal, TheChosenFolderComesBackForItsConversation) {
    portal->answers = {{0, QStringLiteral("file:///home/ana/my%20src")}};
    open("conv-1", "/home/ana");
    // qWaitFor runs the event loop, which the fake portal needs: its slot and timer run on this
    // same thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }, 10'000));
    EXPECT_EQ(chosen, std::vector<std::string>{"conv-1 /home/ana/my src"});
    EXPECT_EQ(portal->title, QString::fromUtf8("Elige una carpeta de trabajo"));
    EXPECT_TRUE(portal->options.value("directory").toBool());
    EXPECT_FALSE(portal->options.value("multiple").toBool());
    // Nine characters plus a null; the explicit length of 10 keeps that null in the comparison.
    EXPECT_EQ(portal->options.value("current_folder").toByteArray(), QByteArray("/home/ana\0", 10));
}

TEST_F(FolderPortal, ACancelledDialogChangesNothing) {
    // Codes 1 and 2 must both end without a callback, so the wait ends on the third request and
    // chosen holds just that one.
    portal->answers = {{1, {}}, {2, {}}, {0, QStringLiteral("file:///srv")}};
    open("first");
    open("second");
    open("third");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chosen.empty(); }, 10'000));
    EXPECT_EQ(chosen, std::vector<std::string>{"third /srv"});
    EXPECT_EQ(portal->requests, 3);
    EXPECT_FALSE(portal->options.contains("current_folder"));
}

}  // namespace
}  // namespace orilo::app

#include "folder_portal_test.moc"
