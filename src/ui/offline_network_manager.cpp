#include "ui/offline_network_manager.h"

#include <QNetworkRequest>

namespace orilo::ui {

QNetworkReply* OfflineNetworkManager::createRequest(Operation op, const QNetworkRequest&,
                                                    QIODevice* outgoing_data) {
    // A scheme no backend serves: the base class answers with its own failed reply.
    return QNetworkAccessManager::createRequest(
        op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), outgoing_data);
}

}  // namespace orilo::ui
