/*
 * Checks that requests made through the factory's manager end in an error without data, whether
 * the address is local or remote. A listening server shows if one got through.
 */
#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpServer>
#include <memory>

#include "ui/offline_network_factory.h"

namespace orilo::ui {
namespace {

TEST(OfflineNetwork, EveryRequestFailsWithoutAConnection) {
    // A local server stands in for the web: it must never see a connection.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());

    OfflineNetworkFactory factory;
    std::unique_ptr<QNetworkAccessManager> manager(factory.create(nullptr));
    for (const QString& address :
         {base + "logo.png", base + "page", QStringLiteral("https://orilo.example/x")}) {
        SCOPED_TRACE(address.toStdString());
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(address))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // The reply may have finished before the spy was attached; waiting then would only run
        // into the time limit.
        if (!reply->isFinished()) {
            ASSERT_TRUE(finished.wait(2000));
        }
        EXPECT_NE(reply->error(), QNetworkReply::NoError);
        EXPECT_TRUE(reply->readAll().isEmpty());
    }
    // The server learns of connections from the event loop, so pending events are handled before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.hasPendingConnections());
}

}  // namespace
}  // namespace orilo::ui
