/*
 * Turns the text id of a line icon into pixels, in steps that each return a message when they
 * fail. parse_icon_id splits the id and checks side, line width and colour, but leaves the path
 * data as text. render_icon has parse_svg_path turn that text into a QPainterPath, then strokes it
 * onto a transparent image. The parser walks the text once through a PathReader, whose position
 * only moves forward, and carries the current point, the subpath's start and the last control
 * point from one command to the next. Arcs go through add_arc, which appends them as curves.
 */
#include "ui/icon_image.h"

#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QUrl>
#include <cmath>
#include <numbers>

namespace orilo::ui {

namespace {

// Reads numbers and flags of path data, with commas and blanks between them or not
// ("1.5.5" is 1.5 then .5, "-1-2" is -1 then -2).
class PathReader {
  public:
    explicit PathReader(QStringView data) : data_(data) {}

    void skip_separators() {
        while (at_ < data_.size() && (data_[at_].isSpace() || data_[at_] == u','))
            ++at_;
    }
    bool at_end() {
        skip_separators();
        return at_ >= data_.size();
    }
    bool at_number() {
        skip_separators();
        if (at_ >= data_.size())
            return false;
        const QChar c = data_[at_];
        return c.isDigit() || c == u'.' || c == u'-' || c == u'+';
    }
    // Reads without a length check, so at_end() must have been false just before.
    QChar take_command() {
        skip_separators();
        return data_[at_++];
    }
    // Takes the longest number at the position: a sign, digits, one point, more digits, an
    // exponent. A second point ends it, which is how "1.5.5" splits. On failure the characters
    // already passed stay consumed, so the caller has to give up rather than try another reading.
    std::optional<double> number() {
        if (!at_number())
            return std::nullopt;
        const qsizetype start = at_;
        if (data_[at_] == u'-' || data_[at_] == u'+')
            ++at_;
        bool digits = false;
        while (at_ < data_.size() && data_[at_].isDigit())
            ++at_, digits = true;
        if (at_ < data_.size() && data_[at_] == u'.') {
            ++at_;
            while (at_ < data_.size() && data_[at_].isDigit())
                ++at_, digits = true;
        }
        if (!digits)
            return std::nullopt;
        if (at_ < data_.size() && (data_[at_] == u'e' || data_[at_] == u'E')) {
            qsizetype exponent = at_ + 1;
            if (exponent < data_.size() && (data_[exponent] == u'-' || data_[exponent] == u'+'))
                ++exponent;
            // The position moves past the "e" only when a digit follows it: "2e3" is 2000, while
            // "2e" gives 2 and leaves the "e" to be read next.
            if (exponent < data_.size() && data_[exponent].isDigit()) {
                at_ = exponent;
                while (at_ < data_.size() && data_[at_].isDigit())
                    ++at_;
            }
        }
        bool ok = false;
        const double value = data_.sliced(start, at_ - start).toDouble(&ok);
        return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
    }
    // An arc's flag: a single 0 or 1, separators optional.
    std::optional<bool> flag() {
        // Takes one character and not a number, because flags may be packed against what follows:
        // "01.5.5" is the flags 0 and 1, then .5 and .5, where number() would take "01.5" at once.
        skip_separators();
        if (at_ < data_.size() && (data_[at_] == u'0' || data_[at_] == u'1'))
            return data_[at_++] == u'1';
        return std::nullopt;
    }
    qsizetype position() const { return at_; }

  private:
    QStringView data_;
    qsizetype at_ = 0;
};

// The signed angle that turns u onto v, from -pi to pi, positive from the x axis towards the y
// axis. atan2 uses only the ratio and the signs, so the vectors need not have length 1.
double angle_between(QPointF u, QPointF v) {
    const double turn = u.x() * v.y() - u.y() * v.x();
    const double dot = u.x() * v.x() + u.y() * v.y();
    return std::atan2(turn, dot);
}

// An elliptical arc from the current point to `to`, by the endpoint-to-centre conversion of
// the path data's arc.
void add_arc(QPainterPath& path, QPointF to, double rx, double ry, double rotation_deg, bool large,
             bool sweep) {
    const QPointF from = path.currentPosition();
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Besides drawing nothing, equal ends would make den below zero and the division meaningless.
    if (from == to)
        return;
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation_deg * std::numbers::pi / 180;
    const double c = std::cos(phi), s = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
    // Half the chord, turned back by the rotation, so that the ellipse's axes lie along x and y
    // and the chord's midpoint is the origin.
    const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
    // Radii too small to reach are scaled up until they just do.
    const double reach = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From (0,0) to (4,0) with both radii 1, x1 is -2 and reach is 4, so the radii double to 2,
    // half the chord.
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After scaling up, num should be 0 but rounding can leave it just under; the max keeps the
    // square root from giving NaN. For a circle of radius 5 and a chord of 6, num is 400 and den
    // 225, so factor is 4/3 and the centre lies 4 from the chord.
    double factor = std::sqrt(std::max(0.0, num / den));
    // Two centres fit the same ends and radii, one on each side of the chord; the sign picks the
    // one that agrees with both flags.
    if (large == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry, cy1 = -factor * ry * x1 / rx;
    const QPointF centre(c * cx1 - s * cy1 + (from.x() + to.x()) / 2,
                         s * cx1 + c * cy1 + (from.y() + to.y()) / 2);
    const double start = angle_between({1, 0}, {(x1 - cx1) / rx, (y1 - cy1) / ry});
    // The angle found is the short way round. The sweep flag fixes the direction, so a quarter
    // turn of the wrong sign becomes three quarters the other way: 90 degrees without sweep turns
    // into -270.
    double extent =
        angle_between({(x1 - cx1) / rx, (y1 - cy1) / ry}, {(-x1 - cx1) / rx, (-y1 - cy1) / ry});
    if (!sweep && extent > 0)
        extent -= 2 * std::numbers::pi;
    else if (sweep && extent < 0)
        extent += 2 * std::numbers::pi;
    // Drawn unrotated around the origin, then turned and moved onto the centre; Qt's angles
    // turn the other way round on a y-down canvas.
    QPainterPath arc;
    const double to_deg = 180 / std::numbers::pi;
    arc.arcMoveTo(QRectF(-rx, -ry, 2 * rx, 2 * ry), -start * to_deg);
    arc.arcTo(QRectF(-rx, -ry, 2 * rx, 2 * ry), -start * to_deg, -extent * to_deg);
    // QTransform applies the call written last first, so the arc is rotated about the origin
    // before it is moved.
    const QTransform place = QTransform().translate(centre.x(), centre.y()).rotate(rotation_deg);
    const QPainterPath placed = place.map(arc);
    // Element 0 is the arc's own move; copying it would start a new subpath and break the join
    // with the line before. A curve takes three elements, its two control points and its end,
    // hence the extra step of 2.
    for (int i = 1; i < placed.elementCount(); ++i) {
        const QPainterPath::Element e = placed.elementAt(i);
        if (e.type == QPainterPath::CurveToElement) {
            path.cubicTo(e, placed.elementAt(i + 1), placed.elementAt(i + 2));
            i += 2;
        } else {
            path.lineTo(e);
        }
    }
    // The arc ends exactly on its given point, whatever rounding did.
    if (path.currentPosition() != to)
        path.lineTo(to);
}

}  // namespace

// Each pass of the loop handles one command with one set of arguments. Empty data is a valid empty
// path; any error discards what was built and reports the reader's position, which may lie beyond
// the faulty character.
Result<QPainterPath, QString> parse_svg_path(QStringView data) {
    PathReader in(data);
    QPainterPath path;
    QPointF current, start, last_control;
    QChar previous = u' ';
    const auto bad = [&](const char* what) {
        return fail(
            QStringLiteral("path data: %1 at %2").arg(QLatin1String(what)).arg(in.position()));
    };
    if (in.at_end())
        return path;
    QChar command = in.take_command();
    if (command.toUpper() != u'M')
        return bad("a path that does not begin with a move");
    for (;;) {
        const bool relative = command.isLower();
        // Fixed for the whole command: all points of a relative curve count from where the curve
        // began, not from one another.
        const QPointF origin = relative ? current : QPointF(0, 0);
        const auto point = [&]() -> std::optional<QPointF> {
            auto x = in.number();
            auto y = x ? in.number() : std::nullopt;
            if (!y)
                return std::nullopt;
            return origin + QPointF(*x, *y);
        };
        switch (command.toUpper().unicode()) {
            case u'M': {
                auto to = point();
                if (!to)
                    return bad("a move without its point");
                path.moveTo(*to);
                current = start = *to;
                // Pairs after a move's first are lines.
                command = relative ? u'l' : u'L';
                previous = u'M';
                // Further pairs are used up here, and a relative one counts from the line before
                // it: "m1 1 2 0 2 0" ends at (5,1).
                while (in.at_number()) {
                    auto line_to = (relative ? current : QPointF(0, 0));
                    auto x = in.number();
                    auto y = x ? in.number() : std::nullopt;
                    if (!y)
                        return bad("a line without its point");
                    current = line_to + QPointF(*x, *y);
                    path.lineTo(current);
                    previous = u'L';
                }
                break;
            }
            case u'L': {
                auto to = point();
                if (!to)
                    return bad("a line without its point");
                path.lineTo(current = *to);
                break;
            }
            case u'H': {
                auto x = in.number();
                if (!x)
                    return bad("a horizontal line without its x");
                current.setX(relative ? current.x() + *x : *x);
                path.lineTo(current);
                break;
            }
            case u'V': {
                auto y = in.number();
                if (!y)
                    return bad("a vertical line without its y");
                current.setY(relative ? current.y() + *y : *y);
                path.lineTo(current);
                break;
            }
            case u'C': {
                auto c1 = point();
                auto c2 = c1 ? point() : std::nullopt;
                auto to = c2 ? point() : std::nullopt;
                if (!to)
                    return bad("a curve without its three points");
                path.cubicTo(*c1, *c2, *to);
                last_control = *c2;
                current = *to;
                break;
            }
            case u'S': {
                auto c2 = point();
                auto to = c2 ? point() : std::nullopt;
                if (!to)
                    return bad("a smooth curve without its two points");
                // The first control point mirrors the last one only after another cubic; after
                // anything else last_control may be stale, so the current point stands in. With a
                // control at (2,0) and the current point at (3,1), the mirrored one is (4,2).
                const bool follows = previous.toUpper() == u'C' || previous.toUpper() == u'S';
                const QPointF c1 = follows ? 2 * current - last_control : current;
                path.cubicTo(c1, *c2, *to);
                last_control = *c2;
                current = *to;
                break;
            }
            case u'Q': {
                auto c = point();
                auto to = c ? point() : std::nullopt;
                if (!to)
                    return bad("a quadratic curve without its two points");
                path.quadTo(*c, *to);
                last_control = *c;
                current = *to;
                break;
            }
            case u'T': {
                auto to = point();
                if (!to)
                    return bad("a smooth quadratic curve without its point");
                const bool follows = previous.toUpper() == u'Q' || previous.toUpper() == u'T';
                const QPointF c = follows ? 2 * current - last_control : current;
                path.quadTo(c, *to);
                // The derived control point is kept, so that a run of T commands goes on
                // mirroring.
                last_control = c;
                current = *to;
                break;
            }
            case u'A': {
                auto rx = in.number();
                auto ry = rx ? in.number() : std::nullopt;
                auto rotation = ry ? in.number() : std::nullopt;
                auto large = rotation ? in.flag() : std::nullopt;
                auto sweep = large ? in.flag() : std::nullopt;
                auto to = sweep ? point() : std::nullopt;
                if (!to)
                    return bad("an arc without its radii, flags and point");
                add_arc(path, *to, *rx, *ry, *rotation, *large, *sweep);
                current = *to;
                break;
            }
            case u'Z':
                path.closeSubpath();
                // A command after the close, a relative one above all, starts from the subpath's
                // first point. Z takes no arguments, so repeating it on a number would never
                // advance; that is why numbers after it are refused below.
                current = start;
                break;
            default:
                return bad("an unknown command");
        }
        if (command.toUpper() != u'M')
            previous = command;
        if (in.at_end())
            return path;
        // A command's letter may be left out when it repeats (not after Z).
        if (!in.at_number())
            command = in.take_command();
        else if (command.toUpper() == u'Z')
            return bad("numbers after a close");
    }
}

// "18/1.6/FF202020/M4%2012h16" gives side 18, width 1.6, an opaque grey and the path "M4 12h16".
// Splitting comes before decoding, so a slash inside the path has to be written as %2F. The path
// data itself is checked only when the icon is rendered.
Result<IconShape, QString> parse_icon_id(QStringView id) {
    const auto parts = id.split(u'/');
    if (parts.size() != 4)
        return fail(QStringLiteral("icon id: \"side/line width/AARRGGBB/path\", not \"%1\"")
                        .arg(id.left(80)));
    IconShape shape;
    bool side_ok = false, width_ok = false;
    shape.side = parts[0].toInt(&side_ok);
    shape.line_width = parts[1].toDouble(&width_ok);
    if (!side_ok || shape.side < 1 || shape.side > max_icon_side)
        return fail(QStringLiteral("icon id: a side of 1 to %1 pixels").arg(max_icon_side));
    // The negated comparison also refuses NaN, for which every comparison is false.
    if (!width_ok || !(shape.line_width > 0) || shape.line_width > max_icon_line_width)
        return fail(
            QStringLiteral("icon id: a line width above 0, at most %1").arg(max_icon_line_width));
    const QStringView hex = parts[2];
    bool hex_ok = hex.size() == 8;
    const uint argb = hex_ok ? hex.toUInt(&hex_ok, 16) : 0;
    if (!hex_ok)
        return fail(QStringLiteral("icon id: a colour of eight hex digits"));
    // fromRgba keeps the alpha in the top byte, which fromRgb would replace with full opacity.
    shape.color = QColor::fromRgba(argb);
    shape.path = QUrl::fromPercentEncoding(parts[3].toUtf8());
    return shape;
}

// Needs a side of at least 1, which parse_icon_id ensures: the pen's width is divided by it.
Result<QImage, QString> render_icon(const IconShape& shape) {
    auto path = parse_svg_path(shape.path);
    if (!path)
        return fail(std::move(path).error());
    QImage image(shape.side, shape.side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter's scale also widens the pen, so the width is divided by it beforehand: at side
    // 48 and width 2 the pen is 1 unit wide and comes out 2 pixels wide.
    painter.scale(shape.side / 24.0, shape.side / 24.0);
    // The stroke is given in pixels; the path is drawn in view box units.
    QPen pen(shape.color, shape.line_width * 24.0 / shape.side, Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(*path);
    return image;
}

}  // namespace orilo::ui
