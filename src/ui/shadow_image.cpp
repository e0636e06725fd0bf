#include "ui/shadow_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orilo::ui {

namespace {

// Radii of three box blurs whose sum approximates a gaussian of this sigma (their variances
// add up to sigma squared as closely as odd widths allow).
std::array<int, 3> box_radii(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const double narrow =
        (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
        (-4.0 * lower - 4.0);
    const int narrow_count = static_cast<int>(std::lround(narrow));
    std::array<int, 3> radii{};
    for (int i = 0; i < passes; ++i)
        radii[i] = ((i < narrow_count ? lower : lower + 2) - 1) / 2;
    return radii;
}

// One box blur along a line of n values spaced by stride; values beyond the ends are 0.
void box_blur_line(const float* in, float* out, int n, int stride, int radius) {
    const double scale = 1.0 / (2 * radius + 1);
    double sum = 0;
    for (int i = 0; i <= std::min(radius, n - 1); ++i)
        sum += in[i * stride];
    for (int x = 0; x < n; ++x) {
        out[x * stride] = static_cast<float>(sum * scale);
        if (x + radius + 1 < n)
            sum += in[(x + radius + 1) * stride];
        if (x - radius >= 0)
            sum -= in[(x - radius) * stride];
    }
}

// Coverage of each pixel by the rounded rectangle, antialiased by the signed distance of the
// pixel's centre to the outline.
std::vector<float> rounded_rect_mask(int image_width, int image_height, int margin, int width,
                                     int height, int radius) {
    const double half_w = width / 2.0;
    const double half_h = height / 2.0;
    const double r = std::min({static_cast<double>(radius), half_w, half_h});
    const double centre_x = margin + half_w;
    const double centre_y = margin + half_h;
    std::vector<float> mask(static_cast<size_t>(image_width) * image_height);
    for (int y = 0; y < image_height; ++y) {
        const double qy = std::abs(y + 0.5 - centre_y) - (half_h - r);
        for (int x = 0; x < image_width; ++x) {
            const double qx = std::abs(x + 0.5 - centre_x) - (half_w - r);
            const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
            const double distance = outside + std::min(std::max(qx, qy), 0.0) - r;
            mask[static_cast<size_t>(y) * image_width + x] =
                static_cast<float>(std::clamp(0.5 - distance, 0.0, 1.0));
        }
    }
    return mask;
}

// Reads a whole decimal number from 0 to max; no sign, no blanks.
bool read_number(QStringView text, int max, int& out) {
    if (text.isEmpty() || text.size() > 4)
        return false;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > max)
        return false;
    out = value;
    return true;
}

int hex_digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool read_color(QStringView text, QColor& out) {
    if (text.size() != 8)
        return false;
    QRgb argb = 0;
    for (QChar c : text) {
        const int digit = hex_digit(c);
        if (digit < 0)
            return false;
        argb = argb << 4 | static_cast<QRgb>(digit);
    }
    out = QColor::fromRgba(argb);
    return true;
}

}  // namespace

int shadow_margin(int blur) {
    return (3 * std::max(blur, 0) + 1) / 2;
}

int shadow_nine_patch_side(int corner_radius, int blur) {
    // The blur reaches at most a margin across, so the middle pixel sees only straight edge
    // when the straight part is twice that plus one.
    return 2 * (std::max(corner_radius, 0) + shadow_margin(blur)) + 1;
}

Result<ShadowShape, QString> parse_shadow_id(QStringView id) {
    auto bad = [&](const QString& what) {
        return fail(QStringLiteral("bad shadow \"%1\": %2").arg(id.toString(), what));
    };
    const QList<QStringView> parts = id.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return bad(QStringLiteral("expected <corner radius>/<blur>/<AARRGGBB>/<width>x<height>"));
    ShadowShape shape;
    if (!read_number(parts[0], max_shadow_corner_radius, shape.corner_radius))
        return bad(QStringLiteral("the corner radius must be a whole number from 0 to %1")
                       .arg(max_shadow_corner_radius));
    if (!read_number(parts[1], max_shadow_blur, shape.blur))
        return bad(
            QStringLiteral("the blur must be a whole number from 0 to %1").arg(max_shadow_blur));
    if (!read_color(parts[2], shape.color))
        return bad(QStringLiteral("the colour must be eight hex digits, AARRGGBB"));
    const QList<QStringView> size = parts[3].split(QLatin1Char('x'));
    if (size.size() != 2 || !read_number(size[0], max_shadow_side, shape.width) ||
        !read_number(size[1], max_shadow_side, shape.height) || shape.width < 1 || shape.height < 1)
        return bad(QStringLiteral("the size must be <width>x<height>, each from 1 to %1")
                       .arg(max_shadow_side));
    return shape;
}

QImage render_shadow(const ShadowShape& shape) {
    const int margin = shadow_margin(shape.blur);
    const int width = shape.width + 2 * margin;
    const int height = shape.height + 2 * margin;
    std::vector<float> coverage =
        rounded_rect_mask(width, height, margin, shape.width, shape.height, shape.corner_radius);

    // The three radii add up to less than the margin, so nothing is cut off at the image's edge
    // and treating what lies beyond it as empty is exact.
    std::vector<float> scratch(coverage.size());
    for (int radius : box_radii(shape.blur / 2.0)) {
        if (radius == 0)
            continue;
        for (int y = 0; y < height; ++y)
            box_blur_line(&coverage[static_cast<size_t>(y) * width],
                          &scratch[static_cast<size_t>(y) * width], width, 1, radius);
        for (int x = 0; x < width; ++x)
            box_blur_line(&scratch[x], &coverage[x], height, width, radius);
    }

    const QRgb color = shape.color.rgba();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float cover =
                std::clamp(coverage[static_cast<size_t>(y) * width + x], 0.0f, 1.0f);
            const int alpha = static_cast<int>(std::lround(qAlpha(color) * cover));
            line[x] = qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), alpha));
        }
    }
    return image;
}

}  // namespace orilo::ui
