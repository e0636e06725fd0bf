/*
 * Checks that the theme switches signal real changes only, and that a size converted by
 * font_points draws text as wide as the same size set in pixels. The two helpers build the same
 * family by points and by pixels, so the widths differ only through the conversion.
 */
#include "ui/theme_settings.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QSignalSpy>

#include "ui/fonts.h"

namespace orilo::ui {
namespace {

TEST(ThemeSettings, SwitchesNotifyOnlyOnChange) {
    ThemeSettings theme;
    QSignalSpy dark(&theme, &ThemeSettings::darkChanged);
    QSignalSpy reduced(&theme, &ThemeSettings::reduced_motionChanged);
    theme.write_dark(true);
    theme.write_dark(true);
    theme.write_reduced_motion(true);
    theme.write_reduced_motion(false);
    EXPECT_TRUE(theme.dark());
    EXPECT_FALSE(theme.reduced_motion());
    EXPECT_EQ(dark.count(), 1);
    EXPECT_EQ(reduced.count(), 2);
}

QFont geist_points(double points) {
    QFont font(QStringLiteral("Geist"));
    font.setPointSizeF(points);
    return font;
}

QFont geist_pixels(int pixels) {
    QFont font(QStringLiteral("Geist"));
    font.setPixelSize(pixels);
    return font;
}

TEST(ThemeSettings, FontPointsDrawAtTheGivenPixelSize) {
    // The family has to be registered before it is measured, or Qt would substitute another font
    // and the widths would say nothing about Geist.
    ASSERT_TRUE(register_fonts().ok());
    ThemeSettings theme;
    const QString sample = QStringLiteral("Conversations and projects");
    for (int pixels : {11, 14, 22}) {
        SCOPED_TRACE(pixels);
        EXPECT_NEAR(
            QFontMetricsF(geist_points(theme.font_points(pixels))).horizontalAdvance(sample),
            QFontMetricsF(geist_pixels(pixels)).horizontalAdvance(sample), 0.5);
    }
    // Qt 6.4 lays text out at whole pixel sizes, so a fractional size draws at a neighbour.
    const double half =
        QFontMetricsF(geist_points(theme.font_points(12.5))).horizontalAdvance(sample);
    // 12.5 may draw as 12 or as 13, so the width only has to lie between theirs, with half a pixel
    // of slack at each end.
    EXPECT_GE(half, QFontMetricsF(geist_pixels(12)).horizontalAdvance(sample) - 0.5);
    EXPECT_LE(half, QFontMetricsF(geist_pixels(13)).horizontalAdvance(sample) + 0.5);
}

}  // namespace
}  // namespace orilo::ui
