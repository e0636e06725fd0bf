/*
 * Icons start as SVG path data, which is parsed into a QPainterPath, stroked into an image and
 * served by an id that packs side, line width, colour and path together. The path tests compare
 * short spellings with absolute ones and check where arcs run. The later tests go through id
 * reading, drawing and the caching provider. Broken input has to come back as an error, or as a
 * null image from the provider.
 */
#include "ui/icon_image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/icon_image_provider.h"

namespace orilo::ui {
namespace {

// A failed parse is recorded but does not stop the test; the caller carries on with an empty path.
// The error is read only when there is one.
QPainterPath parsed(const char* data) {
    auto path = parse_svg_path(QString::fromLatin1(data));
    EXPECT_TRUE(path.ok()) << data << ": " << (path.ok() ? "" : path.error().toStdString());
    return path.value_or(QPainterPath());
}

bool near(QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

// The count is asserted first so that the loop cannot index past the shorter path. The types are
// compared as well, because a line and a curve may end on the same point.
void expect_same_path(const QPainterPath& got, const QPainterPath& want) {
    ASSERT_EQ(got.elementCount(), want.elementCount());
    for (int i = 0; i < got.elementCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got.elementAt(i).type, want.elementAt(i).type);
        EXPECT_TRUE(near(got.elementAt(i), want.elementAt(i)))
            << QPointF(got.elementAt(i)).x() << "," << QPointF(got.elementAt(i)).y();
    }
}

TEST(SvgPath, RelativeShortAndRepeatedFormsDrawTheAbsolutePath) {
    // A sign or a second dot starts a new number, so "-1-2.5.5-1" reads as -1, -2.5, 0.5, -1.
    // Further pairs after a move are lines, relative after "m". Closing goes back to the start of
    // the figure: in "M1 1h2zm1 1h2" the second move counts from 1,1 and lands on 2,2.
    struct Case {
        const char* written;
        const char* absolute;
    } cases[] = {
        {"m2 3 l4 0 v5 h-4 z", "M 2 3 L 6 3 L 6 8 L 2 8 Z"},
        {"M2,3 6,3 6,8", "M 2 3 L 6 3 L 6 8"},
        {"m2 3 4 0 0 5", "M 2 3 L 6 3 L 6 8"},
        {"M2 3H6V8", "M 2 3 L 6 3 L 6 8"},
        {"M-1-2.5.5-1", "M -1 -2.5 L 0.5 -1"},
        {"M1e1 2E-1", "M 10 0.2"},
        {"M0 0c1 1 2 2 3 3s2 2 3 3", "M 0 0 C 1 1 2 2 3 3 C 4 4 5 5 6 6"},
        {"M0 0q1 1 2 0t2 0", "M 0 0 Q 1 1 2 0 Q 3 -1 4 0"},
        {"M1 1h2zm1 1h2", "M 1 1 L 3 1 Z M 2 2 L 4 2"},
        {"  ", ""},
    };
    // The smooth curves mirror the last control point in the current point. For "s", 2,2 mirrored
    // in 3,3 gives 4,4; for "t", 1,1 mirrored in 2,0 gives 3,-1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        expect_same_path(parsed(c.written), parsed(c.absolute));
    }
}

TEST(SvgPath, ArcsTakeTheSideTheirFlagsChooseAndEndOnTheirPoint) {
    // With y growing downwards, sweep flag 1 takes the first arc over the top through 12,0, and 0
    // takes it below through 12,24. A radius of 1 cannot span 24 units and grows to 12. The long
    // arc circles 0,0 and is halfway at minus 12 divided by the root of 2, about -8.485, on both
    // axes.
    struct Case {
        const char* data;
        QPointF middle;
        QPointF end;
    } cases[] = {
        {"M0 12a12 12 0 0 1 24 0", {12, 0}, {24, 12}},
        {"M0 12A12 12 0 0 0 24 12", {12, 24}, {24, 12}},
        // Radii too small to reach are scaled up.
        {"M0 12A1 1 0 0 1 24 12", {12, 0}, {24, 12}},
        // Flags without separators.
        {"M0 12a12 12 0 0124 0", {12, 0}, {24, 12}},
        // The long way round a circle through the same two points.
        {"M0 12A12 12 0 1 1 12 0", {-8.485, -8.485}, {12, 0}},
        // A turned ellipse.
        {"M0 0A10 5 30 0 1 10 10", {}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const QPainterPath path = parsed(c.data);
        ASSERT_GT(path.elementCount(), 1);
        EXPECT_TRUE(near(path.elementAt(path.elementCount() - 1), c.end));
        // A middle left at 0,0 means that the case checks the end point alone, as for the turned
        // ellipse.
        if (!c.middle.isNull()) {
            const QPointF middle = path.pointAtPercent(0.5);
            EXPECT_NEAR(middle.x(), c.middle.x(), 0.05);
            EXPECT_NEAR(middle.y(), c.middle.y(), 0.05);
        }
    }
}

TEST(SvgPath, RefusesBrokenDataWithWhereItBroke) {
    // The cases in turn: no opening move, half a pair, a line short of a number, an unknown
    // letter, numbers after a close, an arc flag of 2, a curve with four of its six numbers, and a
    // number without digits.
    for (const char* data : {"L1 2", "M1", "M1 2L3", "M1 2X3 4", "M1 2Z3 4", "M1 2A1 1 0 2 1 3 4",
                             "M1 2C1 2 3 4", "M1 2 .e"}) {
        SCOPED_TRACE(data);
        auto path = parse_svg_path(QString::fromLatin1(data));
        ASSERT_FALSE(path.ok());
        EXPECT_TRUE(path.error().startsWith(QStringLiteral("path data:")));
    }
}

TEST(IconImage, ReadsIdsAndRefusesBadOnes) {
    // The parts are side, line width, colour as eight hex digits with alpha first, and the path
    // percent-encoded, so that %20 comes back as a space.
    auto read = parse_icon_id(QStringLiteral("24/3.2/ff302b28/M%206%2012%20h12"));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_EQ(read->side, 24);
    EXPECT_DOUBLE_EQ(read->line_width, 3.2);
    EXPECT_EQ(read->color, QColor::fromRgba(0xff302b28));
    EXPECT_EQ(read->path, QStringLiteral("M 6 12 h12"));
    for (const char* id : {"24/1.6/ff302b28", "0/1.6/ff302b28/M0 0", "24/0/ff302b28/M0 0",
                           "24/1.6/red/M0 0", "9999/1.6/ff302b28/M0 0", "24/x/ff302b28/M0 0"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(parse_icon_id(QString::fromLatin1(id)).ok());
    }
}

TEST(IconImage, DrawsTheStrokeInItsColourAndNothingElse) {
    // The view box doubles to 48, so the line lies at y 24 and runs from x 4 to 44. The width is
    // not doubled: it covers rows 22 to 26, and the left cap reaches from x 4 to 2. Pixel 3 is
    // therefore touched and pixel 0 is not.
    auto image = render_icon({QStringLiteral("M2 12H22"), QColor::fromRgba(0xffcc0000), 48, 4});
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image->size(), QSize(48, 48));
    // The line is 4 pixels thick across the middle, in the view box's 24 units scaled to 48.
    EXPECT_EQ(image->pixel(24, 24), qRgba(0xcc, 0, 0, 0xff));
    EXPECT_EQ(image->pixel(24, 22), qRgba(0xcc, 0, 0, 0xff));
    EXPECT_EQ(qAlpha(image->pixel(24, 19)), 0);
    EXPECT_EQ(qAlpha(image->pixel(24, 4)), 0);
    // Round caps reach past the ends by half the stroke.
    EXPECT_GT(qAlpha(image->pixel(3, 24)), 0);
    EXPECT_EQ(qAlpha(image->pixel(0, 24)), 0);
    EXPECT_FALSE(render_icon({QStringLiteral("Q"), Qt::black, 24, 1}).ok());
}

TEST(IconImageProvider, MakesEachImageOnceAndGivesNullForBadIds) {
    IconImageProvider provider;
    QSize size;
    const QString id = QStringLiteral("18/1.6/ff302b28/M4 12h16");
    const QImage first = provider.requestImage(id, &size, {});
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(size, QSize(18, 18));
    // Equal cache keys mean that both images share the same data, so the second request did not
    // draw again. A different colour makes a different image.
    EXPECT_EQ(provider.requestImage(id, &size, {}).cacheKey(), first.cacheKey());
    EXPECT_NE(
        provider.requestImage(QStringLiteral("18/1.6/ffffffff/M4 12h16"), &size, {}).cacheKey(),
        first.cacheKey());
    // The starting size serves as a marker: a refused id has to leave the caller's size alone.
    QSize untouched(-1, -1);
    EXPECT_TRUE(
        provider.requestImage(QStringLiteral("18/1.6/ff302b28/L4"), &untouched, {}).isNull());
    EXPECT_EQ(untouched, QSize(-1, -1));
}

}  // namespace
}  // namespace orilo::ui
