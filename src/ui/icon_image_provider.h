#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>

#include "runtime/result.h"

namespace orilo::ui {

// Serves "image://icon/<side>/<line width>/<AARRGGBB>/<percent-encoded path data>": a line
// icon drawn once per id and kept. A plain image is clipped and redrawn like any other item on
// every scene graph backend, where a shape's own drawing in the software one can leave stale
// pixels outside a scrolling view's clip.
class IconImageProvider : public QQuickImageProvider {
  public:
    static constexpr const char* provider_id = "icon";

    IconImageProvider();

    // The image for an id, from the cache when it was made before.
    Result<QImage, QString> image(const QString& id);

    // A bad id gives a null image, which QML reports as an image that failed to load.
    QImage requestImage(const QString& id, QSize* size, const QSize& requested_size) override;

  private:
    QMutex mutex_;
    QCache<QString, QImage> cache_;  // cost in KiB
};

}  // namespace orilo::ui
