#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QStringView>

#include "runtime/result.h"

namespace orilo::ui {

// A line icon: one stroked path in a 24-unit view box, drawn at `side` pixels with a stroke of
// `line_width` pixels.
struct IconShape {
    QString path;  // SVG path data
    QColor color;
    int side = 18;
    double line_width = 1.6;

    friend bool operator==(const IconShape&, const IconShape&) = default;
};

inline constexpr int max_icon_side = 512;
inline constexpr double max_icon_line_width = 32;

// The path of SVG path data: every command of the path mini-language, absolute and relative.
Result<QPainterPath, QString> parse_svg_path(QStringView data);

// Reads "<side>/<line width>/<AARRGGBB>/<percent-encoded path data>".
Result<IconShape, QString> parse_icon_id(QStringView id);

// The icon's image, `side` x `side` pixels, premultiplied, round caps and joins.
Result<QImage, QString> render_icon(const IconShape& shape);

}  // namespace orilo::ui
