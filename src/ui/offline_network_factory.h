#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace orilo::ui {

// Gives the QML engine only managers that refuse every request.
class OfflineNetworkFactory : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override;
};

}  // namespace orilo::ui
