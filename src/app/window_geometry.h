#pragma once

// The saved window rectangle: stored in logical pixels, restored only when it is big enough,
// no bigger than the screen it opens on, and, for its position, only when it still meets a
// screen.

#include <cstdint>
#include <vector>

#include "store/records.h"

namespace orilo::app {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The geometry to store for a window read in physical pixels at the given scale. Every value
// is truncated toward zero and saturated; not-a-number gives 0, a negative size 0.
WindowGeometry logical_geometry(double scale, std::uint32_t physical_width,
                                std::uint32_t physical_height, std::int32_t physical_x,
                                std::int32_t physical_y);

struct Restore {
    bool size = false;
    bool position = false;
    // The size to give the window when `size` holds.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size comes back when it is at least 900 by 600; the position only with the size, and
// only when the rectangle overlaps one of the screens (after a monitor was unplugged the
// window would otherwise open where nothing shows it). The size is cut to the screen the
// window opens on: the one it overlaps most when its position comes back, else the first
// (the primary screen). A hand-edited huge size would otherwise make every frame huge.
Restore what_to_restore(const WindowGeometry& saved, const std::vector<Rect>& screens);

}  // namespace orilo::app
