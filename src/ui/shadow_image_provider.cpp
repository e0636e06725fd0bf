/*
 * Answers an id with its shadow image: requestImage() hands the id to image(), which looks in the
 * cache and otherwise parses the id, renders the shadow and stores it.
 */
#include "ui/shadow_image_provider.h"

#include <QMutexLocker>
#include <QtDebug>

#include "ui/shadow_image.h"

namespace orilo::ui {

namespace {

// Every shadow of the screens fits many times over.
constexpr qsizetype cache_kib = 16 * 1024;

}  // namespace

ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image), cache_(cache_kib) {}

Result<QImage, QString> ShadowImageProvider::image(const QString& id) {
    // Held through lookup, render and insert, so two threads asking for the same new id cannot
    // both render it.
    QMutexLocker lock(&mutex_);
    if (const QImage* cached = cache_.object(id))
        return *cached;
    auto shape = parse_shadow_id(id);
    if (!shape)
        return fail(std::move(shape).error());
    QImage made = render_shadow(*shape);
    // The cache owns the heap copy and deletes it at once if it costs more than the whole cache,
    // so made is returned and not the pointer. The cost is at least 1, or a 400 byte image would
    // count as 0 KiB.
    cache_.insert(id, new QImage(made), qMax<qsizetype>(1, made.sizeInBytes() / 1024));
    return made;
}

QImage ShadowImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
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
