/*
 * Checks the shadows of rounded rectangles from id text to pixels. An id has the form
 * radius/blur/colour/widthxheight; parse_shadow_id() turns it into a ShadowShape, render_shadow()
 * draws that with shadow_margin() pixels added on every side, and ShadowImageProvider serves
 * images by id and keeps them. What the pixels should be follows from rules such as symmetry, a
 * Gaussian edge and a clear border, not from stored pictures.
 */
#include "ui/shadow_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/shadow_image_provider.h"

namespace orilo::ui {
namespace {

int alpha_at(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y));
}

// The default colour is black with alpha 0x90, which is the 144 that the tests expect at full
// strength.
ShadowShape shape_of(int radius, int blur, int width, int height,
                     QColor color = QColor::fromRgba(0x90000000)) {
    return {radius, blur, color, width, height};
}

// The colour is eight hex digits with alpha first, in upper or lower case. The last case sits on
// the upper limits: radius 256, blur 128 and sides of 2048.
TEST(ShadowImage, ReadsWellFormedIds) {
    struct Case {
        const char* id;
        ShadowShape shape;
    } cases[] = {
        {"14/6/90000000/47x28", shape_of(14, 6, 47, 28)},
        {"0/0/FF302B28/1x1", shape_of(0, 0, 1, 1, QColor::fromRgba(0xff302b28))},
        {"256/128/66f43e01/2048x2048",
         shape_of(256, 128, 2048, 2048, QColor::fromRgba(0x66f43e01))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto read = parse_shadow_id(QString::fromLatin1(c.id));
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        EXPECT_EQ(*read, c.shape);
    }
}

// The limits are tried one step outside: 257, 129, 0 and 2049. Signs, blanks and fractions are
// refused too, and 99999999999 does not fit a 32-bit int. "#9000000" has the right length, but #
// is no hex digit.
TEST(ShadowImage, RefusesMalformedIdsWithTheReason) {
    struct Case {
        const char* id;
        const char* reason;
    } cases[] = {
        {"", "expected"},
        {"14/6/90000000", "expected"},
        {"14/6/90000000/47x28/1", "expected"},
        {"-1/6/90000000/47x28", "corner radius"},
        {"+1/6/90000000/47x28", "corner radius"},
        {"257/6/90000000/47x28", "corner radius"},
        {"99999999999/6/90000000/47x28", "corner radius"},
        {"1.5/6/90000000/47x28", "corner radius"},
        {"14/129/90000000/47x28", "blur"},
        {"14/ 6/90000000/47x28", "blur"},
        {"14/6/#9000000/47x28", "colour"},
        {"14/6/900000/47x28", "colour"},
        {"14/6/9000000g/47x28", "colour"},
        {"14/6/90000000/0x28", "size"},
        {"14/6/90000000/47x2049", "size"},
        {"14/6/90000000/47", "size"},
        {"14/6/90000000/47x28x1", "size"},
        {"14/6/90000000/x", "size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto read = parse_shadow_id(QString::fromLatin1(c.id));
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.error().contains(QString::fromLatin1(c.id)));
        EXPECT_TRUE(read.error().contains(QString::fromLatin1(c.reason)))
            << read.error().toStdString();
    }
}

TEST(ShadowImage, IsTheRectangleWithAMarginOfThreeSigmas) {
    struct Case {
        int radius, blur, width, height, margin;
    } cases[] = {
        {14, 6, 47, 28, 9}, {12, 18, 79, 79, 27}, {20, 40, 1, 1, 60},
        {8, 3, 16, 16, 5},  {0, 0, 5, 7, 0},      {16, 50, 183, 40, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << "/" << c.blur);
        // Sigma is half the blur, so the margin is 1.5 times the blur, rounded up: 6 gives 9, and
        // 3 gives 4.5 and so 5.
        EXPECT_EQ(shadow_margin(c.blur), c.margin);
        const QImage image = render_shadow(shape_of(c.radius, c.blur, c.width, c.height));
        EXPECT_EQ(image.width(), c.width + 2 * c.margin);
        EXPECT_EQ(image.height(), c.height + 2 * c.margin);
    }
}

TEST(ShadowImage, IsSymmetricAndFallsOffFromTheEdge) {
    for (int blur : {3, 6, 18, 30, 50}) {
        SCOPED_TRACE(blur);
        const int margin = shadow_margin(blur);
        // At this side the blur from the edges does not reach the middle, so full strength can be
        // expected there. The 10 extra rows make the card taller than wide, so that a mix-up of
        // the two sides would show.
        const int side = shadow_nine_patch_side(12, blur);
        const QImage image = render_shadow(shape_of(12, blur, side, side + 10));
        const int w = image.width();
        const int h = image.height();
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                ASSERT_EQ(image.pixel(x, y), image.pixel(w - 1 - x, y)) << x << "," << y;
                ASSERT_EQ(image.pixel(x, y), image.pixel(x, h - 1 - y)) << x << "," << y;
            }
        // Full strength in the middle, half across the card's edge, nothing at the image's edge,
        // never rising on the way out.
        const int middle = h / 2;
        EXPECT_EQ(alpha_at(image, w / 2, middle), 144);
        // The card's edge runs between these two pixels. Neither is exactly half, but they lie
        // evenly on both sides of it, so together they make full strength; the 2 allows for
        // rounding.
        EXPECT_NEAR(alpha_at(image, margin - 1, middle) + alpha_at(image, margin, middle), 144, 2);
        EXPECT_EQ(alpha_at(image, 0, middle), 0);
        EXPECT_EQ(alpha_at(image, 0, 0), 0);
        for (int x = 1; x <= w / 2; ++x)
            ASSERT_GE(alpha_at(image, x, middle), alpha_at(image, x - 1, middle)) << x;
        // The corner is round: its diagonal is fainter than the straight edge at the same depth.
        EXPECT_LT(alpha_at(image, margin + 2, margin + 2), alpha_at(image, margin + 2, middle));
    }
}

TEST(ShadowImage, EdgeFallsOffLikeAGaussian) {
    for (int blur : {6, 10, 24, 40}) {
        SCOPED_TRACE(blur);
        const double sigma = blur / 2.0;
        const int margin = shadow_margin(blur);
        const int side = shadow_nine_patch_side(0, blur);
        const QImage image =
            render_shadow(shape_of(0, blur, side, side, QColor::fromRgba(0xff000000)));
        const int middle = image.height() / 2;
        // Covers three sigmas on either side of the edge, from the image's border to one margin
        // inside the card.
        for (int x = 0; x < 2 * margin; ++x) {
            // Measured at the pixel's centre and negative outside the card: with blur 6 the margin
            // is 9, so pixel 8 is at -0.5 and pixel 9 at 0.5.
            const double from_edge = x + 0.5 - margin;
            // A straight edge blurred by a Gaussian follows its running sum. At the edge erfc(0)
            // is 1, which gives half of 255; further in, the value climbs towards 255.
            const double expected = 255 * 0.5 * std::erfc(-from_edge / (sigma * std::sqrt(2.0)));
            // Allows 2.5 percent of full strength, a little over 6 levels, so the blur may
            // approximate the Gaussian.
            ASSERT_NEAR(alpha_at(image, x, middle), expected, 255 * 0.025) << x;
        }
    }
}

TEST(ShadowImage, NoBlurIsTheSharpRoundedRectangle) {
    // Without blur there is no margin, so the image is the card itself. Pixel (10, 0) on the
    // straight top edge is already opaque, while (0, 0) lies outside the corner's curve.
    const QImage image = render_shadow(shape_of(4, 0, 20, 10, QColor::fromRgba(0xff102030)));
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixel(10, 0), qRgba(0x10, 0x20, 0x30, 0xff));
    EXPECT_EQ(image.pixel(10, 5), qRgba(0x10, 0x20, 0x30, 0xff));
    EXPECT_EQ(alpha_at(image, 0, 0), 0);
}

TEST(ShadowImage, NothingIsCutOffAtTheImageEdge) {
    for (int blur = 1; blur <= max_shadow_blur; ++blur) {
        SCOPED_TRACE(blur);
        // A card of one pixel gives a square image, so a single index can run along the top row
        // and the left column. Full alpha makes the faintest remainder count.
        const QImage image = render_shadow(shape_of(0, blur, 1, 1, QColor::fromRgba(0xff000000)));
        const int last = image.width() - 1;
        for (int i = 0; i <= last; ++i) {
            ASSERT_EQ(alpha_at(image, i, 0), 0) << i;
            ASSERT_EQ(alpha_at(image, 0, i), 0) << i;
        }
    }
}

// A nine-patch drawn larger is exact only when its middle pixel shows the straight edge alone.
TEST(ShadowImage, NinePatchMiddleIsTheStraightEdgeOfAnyLargerCard) {
    for (int blur : {6, 18, 30, 50}) {
        SCOPED_TRACE(blur);
        const int radius = 14;
        const int side = shadow_nine_patch_side(radius, blur);
        const int margin = shadow_margin(blur);
        const QImage patch = render_shadow(shape_of(radius, blur, side, side));
        const QImage large = render_shadow(shape_of(radius, blur, side + 37, side + 5));
        // The part that is not stretched: the margin outside the card, the corner, and one more
        // margin for the blur reaching inwards. Radius 14 and blur 6 give 14 + 18 = 32, so the
        // patch is 65 wide with one middle column.
        const int border = radius + 2 * margin;
        ASSERT_EQ(patch.width(), 2 * border + 1);
        for (int y = 0; y < patch.height(); ++y) {
            // The large card is 5 taller, so rows below the middle one are found 5 further down.
            // Column border + 20 lies among the 38 middle columns of the large image.
            const int large_y = y <= border ? y : y + 5;
            ASSERT_EQ(alpha_at(patch, border, y), alpha_at(large, border + 20, large_y)) << y;
            // Corners match exactly.
            for (int x = 0; y < border && x < border; x += 5)
                ASSERT_EQ(patch.pixel(x, y), large.pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(ShadowImage, PremultipliesTheColour) {
    const QImage image = render_shadow(shape_of(14, 6, 47, 28, QColor::fromRgba(0x33302b28)));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    const int y = image.height() / 2;
    // Reads the stored value from the scan line, because pixel() would undo the premultiplying.
    // The cast relies on the 32-bit format checked above.
    const QRgb middle = reinterpret_cast<const QRgb*>(image.constScanLine(y))[image.width() / 2];
    EXPECT_EQ(middle, qPremultiply(qRgba(0x30, 0x2b, 0x28, 0x33)));
}

TEST(ShadowImageProvider, MakesEachImageOnce) {
    ShadowImageProvider provider;
    QSize size;
    const QImage first = provider.requestImage(QStringLiteral("12/18/90000000/79x79"), &size, {});
    ASSERT_FALSE(first.isNull());
    // Blur 18 has a margin of 27, so 54 is added to each dimension.
    EXPECT_EQ(size, QSize(79 + 54, 79 + 54));
    const QImage again = provider.requestImage(QStringLiteral("12/18/90000000/79x79"), &size, {});
    // Copies of a QImage share a cache key while they share their pixels, so equal keys show that
    // the second request did not draw again.
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    // Only the colour differs, which must be enough to get another image.
    const QImage other = provider.requestImage(QStringLiteral("12/18/33302b28/79x79"), &size, {});
    EXPECT_NE(other.cacheKey(), first.cacheKey());
}

TEST(ShadowImageProvider, BadIdGivesANullImageAndTheReason) {
    ShadowImageProvider provider;
    auto made = provider.image(QStringLiteral("12/18/red/79x79"));
    ASSERT_FALSE(made.ok());
    EXPECT_TRUE(made.error().contains(QStringLiteral("colour")));
    QSize size(-1, -1);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("../../etc"), &size, {}).isNull());
    // A refused id leaves the caller's size as it was.
    EXPECT_EQ(size, QSize(-1, -1));
}

}  // namespace
}  // namespace orilo::ui
