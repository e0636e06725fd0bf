#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include "runtime/result.h"

namespace orilo::ui {

// Serves "image://shadow/<corner radius>/<blur>/<AARRGGBB>/<width>x<height>": the pre-blurred
// shadow of a rounded rectangle (see render_shadow), made once per id and kept. Plain images
// draw the same on every scene graph backend.
class ShadowImageProvider : public QQuickImageProvider {
  public:
    static constexpr const char* provider_id = "shadow";

    ShadowImageProvider();

    // The image for an id, from the cache when it was made before.
    Result<QImage, QString> image(const QString& id);

    // A bad id gives a null image, which QML reports as an image that failed to load.
    QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;

  private:
    QMutex mutex_;
    QCache<QString, QImage> cache_;  // cost in KiB
};

}  // namespace orilo::ui
