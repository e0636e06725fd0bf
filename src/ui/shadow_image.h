#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringView>

#include "runtime/result.h"

namespace orilo::ui {

// A drop shadow: a rounded rectangle of width x height pixels, blurred and filled with colour.
struct ShadowShape {
    int corner_radius = 0;
    int blur = 0;  // as a blur radius: the gaussian's sigma is half of it
    QColor color;
    int width = 1;
    int height = 1;

    friend bool operator==(const ShadowShape&, const ShadowShape&) = default;
};

inline constexpr int max_shadow_corner_radius = 256;
inline constexpr int max_shadow_blur = 128;
inline constexpr int max_shadow_side = 2048;

// Room left around the rectangle for the blur to fade out: ceil(1.5 x blur), three sigmas.
int shadow_margin(int blur);

// The shortest side whose middle row and column already show the straight edge's fall-off, so a
// larger rectangle's shadow is this one with its middle pixel stretched (a nine-patch).
int shadow_nine_patch_side(int corner_radius, int blur);

// Reads "<corner radius>/<blur>/<AARRGGBB>/<width>x<height>", whole decimal numbers and hex
// digits only, each within the limits above.
Result<ShadowShape, QString> parse_shadow_id(QStringView id);

// The shadow image: the rectangle with shadow_margin(blur) on every side, premultiplied.
QImage render_shadow(const ShadowShape& shape);

}  // namespace orilo::ui
