#pragma once

#include <QNetworkAccessManager>

namespace orilo::ui {

// A network access manager that answers every request with an error and opens no connection:
// the screens load nothing from the network.
class OfflineNetworkManager : public QNetworkAccessManager {
    Q_OBJECT

  public:
    using QNetworkAccessManager::QNetworkAccessManager;

  protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request,
                                 QIODevice* outgoing_data) override;
};

}  // namespace orilo::ui
