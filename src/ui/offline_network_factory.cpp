#include "ui/offline_network_factory.h"

#include "ui/offline_network_manager.h"

namespace orilo::ui {

QNetworkAccessManager* OfflineNetworkFactory::create(QObject* parent) {
    return new OfflineNetworkManager(parent);
}

}  // namespace orilo::ui
