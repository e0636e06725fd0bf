/*
 * Checks the two halves of remembering a window. logical_geometry() turns physical pixels into the
 * logical values that are stored, and what_to_restore() decides from stored values and the current
 * screens whether size and position are used again. Size and position are separate decisions: a
 * window can get its size back and still lose its position.
 */
#include "app/window_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orilo::app {
namespace {

TEST(WindowGeometry, StoredInLogicalPixelsTruncatedAndSaturated) {
    struct Case {
        const char* name;
        double scale;
        std::uint32_t w, h;
        std::int32_t x, y;
        WindowGeometry stored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values are divided by the scale and cut toward zero: at 1.5, -31 gives -20.67 and is stored
    // as -20, and 1000 gives 666. At 1e-10, -1 becomes -1e10, which saturates at the int32
    // minimum.
    const Case cases[] = {
        {"scale 2", 2, 1801, 1201, -30, 10, {-15, 5, 900, 600}},
        {"truncated toward zero", 1.5, 1000, 1000, -31, 31, {-20, 20, 666, 666}},
        {"scale 1", 1, 1280, 800, 0, 0, {0, 0, 1280, 800}},
        {"not a number", nan, 1000, 1000, 5, 5, {0, 0, 0, 0}},
        {"saturated",
         1e-10,
         1,
         1,
         -1,
         1,
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
          std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()}},
        {"negative scale gives no negative size", -1, 900, 600, 3, 4, {-3, -4, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logical_geometry(c.scale, c.w, c.h, c.x, c.y), c.stored) << c.name;
}

TEST(WindowGeometry, RestoresBigEnoughWindowsNoBiggerThanTheirScreenAndPositionsThatMeetOne) {
    const std::vector<Rect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowGeometry saved;
        bool size, position;
        std::uint32_t width, height;
    };
    // A position counts when the window overlaps a screen by some area: x -900 with width 900 ends
    // at 0 and only touches. At x 1800 a huge window covers 120 columns of the first screen and
    // the whole second, so it is cut to 1280 by 1024.
    const Case cases[] = {
        {"too narrow", {10, 10, 899, 600}, false, false, 0, 0},
        {"too low", {10, 10, 900, 599}, false, false, 0, 0},
        {"smallest restored", {-20, 0, 900, 600}, true, true, 900, 600},
        {"on the second screen", {2000, 100, 1000, 700}, true, true, 1000, 700},
        {"where a screen used to be", {3500, 100, 1000, 700}, true, false, 1000, 700},
        {"touching an edge only", {-900, 0, 900, 600}, true, false, 900, 600},
        {"huge, on the first screen", {0, 0, 32767, 32767}, true, true, 1920, 1080},
        {"huge, mostly on the second", {1800, 0, 32767, 32767}, true, true, 1280, 1024},
        {"huge, off every screen: the first", {9000, 9000, 32767, 32767}, true, false, 1920, 1080},
        {"the largest stored", {0, 0, 4294967295u, 4294967295u}, true, true, 1920, 1080},
        {"too wide only", {0, 0, 2500, 800}, true, true, 1920, 800},
        {"a whole screen", {1920, 0, 1280, 1024}, true, true, 1280, 1024},
    };
    for (const Case& c : cases) {
        const Restore r = what_to_restore(c.saved, screens);
        EXPECT_EQ(r.size, c.size) << c.name;
        EXPECT_EQ(r.position, c.position) << c.name;
        if (c.size) {
            EXPECT_EQ(r.width, c.width) << c.name;
            EXPECT_EQ(r.height, c.height) << c.name;
        }
    }
}

TEST(WindowGeometry, WithNoScreenKnownTheSizeStaysWithinWhatTheToolkitTakes) {
    const Restore r = what_to_restore({0, 0, 4294967295u, 1000}, {});
    EXPECT_TRUE(r.size);
    EXPECT_FALSE(r.position);
    // With no screen to limit it, the width stops at 16777215, while a height of 1000 passes
    // unchanged.
    EXPECT_EQ(r.width, (1u << 24) - 1);
    EXPECT_EQ(r.height, 1000u);
}

}  // namespace
}  // namespace orilo::app
