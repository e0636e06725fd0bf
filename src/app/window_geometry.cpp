#include "app/window_geometry.h"

#include <cmath>
#include <limits>

namespace orilo::app {
namespace {

template <typename Int>
Int saturate(double value) {
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (t >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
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
    const double left = saved.x;
    const double top = saved.y;
    const double right = left + saved.width;
    const double bottom = top + saved.height;
    for (const Rect& s : screens) {
        if (left < s.x + s.width && s.x < right && top < s.y + s.height && s.y < bottom) {
            r.position = true;
            break;
        }
    }
    return r;
}

}  // namespace orilo::app
