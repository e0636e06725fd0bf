#include "ui/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void init_assets() {
    Q_INIT_RESOURCE(assets);
}

namespace orilo::ui {

Status<QString> register_fonts() {
    static bool registered = false;
    if (registered)
        return Unit{};
    // The resources live in a static library: make sure they are linked in and registered.
    init_assets();
    static const char* const files[] = {
        ":/fonts/Geist-Regular.ttf",    ":/fonts/Geist-Medium.ttf",
        ":/fonts/Geist-SemiBold.ttf",   ":/fonts/GeistMono-Regular.ttf",
        ":/fonts/GeistMono-Medium.ttf", ":/fonts/GeistMono-SemiBold.ttf",
    };
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            return fail(QStringLiteral("could not register the font %1").arg(file));
    }
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    registered = true;
    return Unit{};
}

}  // namespace orilo::ui
