/*
 * Hands QML the icon for an id, rendering it on first use and keeping it in a cache whose lock is
 * held through the rendering, so simultaneous requests never draw one icon twice.
 */
#include "ui/icon_image_provider.h"

#include <QMutexLocker>
#include <QtDebug>

#include "ui/icon_image.h"

namespace orilo::ui {

namespace {

// Every icon of the screens in every colour and size they take fits many times over.
constexpr qsizetype cache_kib = 8 * 1024;

}  // namespace

IconImageProvider::IconImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image), cache_(cache_kib) {}

Result<QImage, QString> IconImageProvider::image(const QString& id) {
    QMutexLocker lock(&mutex_);
    if (const QImage* cached = cache_.object(id))
        return *cached;
    auto shape = parse_icon_id(id);
    if (!shape)
        return fail(std::move(shape).error());
    auto made = render_icon(*shape);
    if (!made)
        return fail(std::move(made).error());
    // At least 1, or images under 1 KiB would cost nothing and escape the limit. The cache owns
    // the copy and may drop it.
    cache_.insert(id, new QImage(*made), qMax<qsizetype>(1, made->sizeInBytes() / 1024));
    return *made;
}

QImage IconImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    auto made = image(id);
    if (!made) {
        qWarning().noquote() << made.error();
        return {};
    }
    if (size)
        *size = made->size();
    return *made;
}

}  // namespace orilo::ui
