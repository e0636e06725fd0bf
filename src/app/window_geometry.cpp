/*
 * Turns a window rectangle in physical pixels into the logical one to store, and later decides how
 * much of a stored one to use again. On the way in, each value is divided by the scale and
 * narrowed by saturate. On the way back, the overlap with each screen picks the screen the window
 * opens on, and cut limits the size to it.
 */
#include "app/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orilo::app {
namespace {

template <typename Int>
Int saturate(double value) {
    // Not-a-number fails both comparisons below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are tested before the cast, since casting a double outside the range of Int is
    // undefined. For an unsigned Int, -3.7 truncates to -3 and gives 0.
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

// Qt's largest window edge, for when no screen is known.
constexpr std::uint32_t kLargestEdge = (1u << 24) - 1;

double overlap(const Rect& a, const Rect& b) {
    const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both must be positive: two negative sides would multiply to a positive area. Rectangles that
    // only touch have a side of 0 and share nothing.
    return w > 0 && h > 0 ? w * h : 0;
}

std::uint32_t cut(std::uint32_t edge, double limit) {
    // A screen without an extent sets no limit; taken literally it would cut the window to
    // nothing.
    if (limit <= 0)
        return edge;
    return static_cast<std::uint32_t>(std::min<double>(edge, std::floor(limit)));
}

}  // namespace

WindowGeometry logical_geometry(double scale, std::uint32_t physical_width,
                                std::uint32_t physical_height, std::int32_t physical_x,
                                std::int32_t physical_y) {
    WindowGeometry g;
    g.x = saturate<std::int32_t>(physical_x / scale);
    g.y = saturate<std::int32_t>(physical_y / scale);
    g.width = saturate<std::uint32_t>(physical_width / scale);
    g.height = saturate<std::uint32_t>(physical_height / scale);
    return g;
}

Restore what_to_restore(const WindowGeometry& saved, const std::vector<Rect>& screens) {
    Restore r;
    r.size = saved.width >= 900 && saved.height >= 600;
    if (!r.size)
        return r;
    const Rect window{double(saved.x), double(saved.y), double(saved.width), double(saved.height)};
    const Rect* opens_on = screens.empty() ? nullptr : &screens.front();
    double most = 0;
    for (const Rect& s : screens) {
        const double shared = overlap(window, s);
        // Strictly more, so on a tie the earlier screen stays, and with no overlap at all the
        // first screen is kept and `position` stays false.
        if (shared > most) {
            most = shared;
            opens_on = &s;
            r.position = true;
        }
    }
    r.width = std::min(saved.width, kLargestEdge);
    r.height = std::min(saved.height, kLargestEdge);
    if (opens_on) {
        r.width = cut(r.width, opens_on->width);
        r.height = cut(r.height, opens_on->height);
    }
    return r;
}

}  // namespace orilo::app
