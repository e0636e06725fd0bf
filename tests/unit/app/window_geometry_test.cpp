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

TEST(WindowGeometry, RestoresBigEnoughWindowsAndOnlyPositionsThatMeetAScreen) {
    const std::vector<Rect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowGeometry saved;
        bool size, position;
    };
    const Case cases[] = {
        {"too narrow", {10, 10, 899, 600}, false, false},
        {"too low", {10, 10, 900, 599}, false, false},
        {"smallest restored", {-20, 0, 900, 600}, true, true},
        {"on the second screen", {2000, 100, 1000, 700}, true, true},
        {"where a screen used to be", {3500, 100, 1000, 700}, true, false},
        {"touching an edge only", {-900, 0, 900, 600}, true, false},
    };
    for (const Case& c : cases) {
        const Restore r = what_to_restore(c.saved, screens);
        EXPECT_EQ(r.size, c.size) << c.name;
        EXPECT_EQ(r.position, c.position) << c.name;
    }
}

}  // namespace
}  // namespace orilo::app
