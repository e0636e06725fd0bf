#include "ui/theme_settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace orilo::ui {

void ThemeSettings::write_dark(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    emit darkChanged();
}

void ThemeSettings::write_reduced_motion(bool reduced) {
    if (reduced_motion_ == reduced)
        return;
    reduced_motion_ = reduced;
    emit reduced_motionChanged();
}

double ThemeSettings::font_points(double pixels) const {
    // Qt turns points into pixels with the primary screen's logical dots per inch, rounded.
    double dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = std::round(screen->logicalDotsPerInchY());
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    return pixels * 72.0 / dpi;
}

}  // namespace orilo::ui
