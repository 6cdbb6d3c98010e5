/*
 * Turns strokes into paths, polygons and brushes and paints them. A stroke with its own widths is
 * filled as an outline, a single point becomes a circle, and other strokes are drawn with a round
 * pen. The laser drawing runs the same routine twice, halo first and core on top. An optional area
 * is handed down to leave out pieces that cannot reach it. No state is kept here, but the
 * painter's pen and brush stay changed.
 */
#include "canvas/stroke_renderer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

#include "ink/outline.h"

namespace sv {

QPainterPath strokePath(std::span<const Point> pts, bool smooth) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(pts[0].x, pts[0].y);
    if (smooth && pts.size() >= 3) {
        // Each inner point is the control point of a curve that ends halfway to the next point,
        // where the following curve starts in the same direction. For (0,0), (10,0), (10,10) the
        // single curve ends at (10,5), and the closing line covers the rest to (10,10).
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            const Point mid{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
            path.quadTo(pts[k].x, pts[k].y, mid.x, mid.y);
        }
        path.lineTo(pts.back().x, pts.back().y);
    } else {
        for (std::size_t k = 1; k < pts.size(); ++k)
            path.lineTo(pts[k].x, pts[k].y);
    }
    return path;
}

QPainterPath strokePathNear(std::span<const Point> pts, bool smooth, const QRectF& area,
                            double width) {
    QPainterPath path;
    if (pts.size() < 2) return path;
    // Ink reaches half the width from the centre line, and the 2 leaves room for anti-aliasing:
    // width 10 widens the area by 7.
    const double grow = width / 2 + 2;
    const QRectF reach = area.adjusted(-grow, -grow, grow, grow);
    auto near = [&](std::initializer_list<Point> ps) {
        return boxReaches(ps, reach.left(), reach.top(), reach.right(), reach.bottom());
    };
    bool open = false;  // whether the previous piece was added, so this one continues it
    auto begin = [&](Point from) {
        if (!open) path.moveTo(from.x, from.y);
        open = true;
    };
    if (smooth && pts.size() >= 3) {
        Point from = pts[0];
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            const Point mid{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
            // A curve stays inside the triangle of its three points, so testing their box may keep
            // a piece needlessly but misses none.
            if (near({from, pts[k], mid})) {
                begin(from);
                path.quadTo(pts[k].x, pts[k].y, mid.x, mid.y);
            } else {
                // Without this reset the next kept piece would start from the end of the last one
                // kept, drawing ink across the gap.
                open = false;
            }
            from = mid;
        }
        if (near({from, pts.back()})) {
            begin(from);
            path.lineTo(pts.back().x, pts.back().y);
        }
    } else {
        for (std::size_t k = 1; k < pts.size(); ++k) {
            if (near({pts[k - 1], pts[k]})) {
                begin(pts[k - 1]);
                path.lineTo(pts[k].x, pts[k].y);
            } else {
                open = false;
            }
        }
    }
    return path;
}

QBrush stripeBrush(const QColor& color, qreal dpr) {
    QImage stripe(1, stripePeriod, QImage::Format_ARGB32_Premultiplied);
    stripe.fill(Qt::transparent);
    stripe.setPixelColor(0, 0, color);
    QBrush brush(stripe);
    // One texture pixel per device pixel, whatever the pixel ratio.
    brush.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
    return brush;
}

namespace {

Outline::Polygons outlinePolygons(std::span<const Point> pts, std::span<const double> widths,
                                  bool smooth, const QRectF* area) {
    const Rect near = area ? Rect{area->x(), area->y(), area->width(), area->height()} : Rect{};
    return Outline::pieces(Outline::centreLine(pts, widths, smooth, area ? &near : nullptr));
}

QPainterPath pathOf(const Outline::Polygons& pieces) {
    QPainterPath path;
    // Qt's default odd-even rule would leave holes where pieces overlap.
    path.setFillRule(Qt::WindingFill);
    // Each entry of ends is one past its polygon's last point: ends 4 and 7 mean points 0 to 3 and
    // 4 to 6.
    std::size_t begin = 0;
    for (std::size_t end : pieces.ends) {
        path.moveTo(pieces.points[begin].x, pieces.points[begin].y);
        for (std::size_t k = begin + 1; k < end; ++k)
            path.lineTo(pieces.points[k].x, pieces.points[k].y);
        path.closeSubpath();
        begin = end;
    }
    return path;
}

}  // namespace

QPainterPath outlinePath(std::span<const Point> pts, std::span<const double> widths, bool smooth,
                         const QRectF* area) {
    return pathOf(outlinePolygons(pts, widths, smooth, area));
}

void renderStroke(QPainter& painter, std::span<const Point> pts, std::span<const double> widths,
                  const StrokeStyle& style, InkLook look, const QRectF* area) {
    if (pts.empty()) return;
    const double width = style.width;
    const bool smooth = style.smooth;
    QColor c = toQColor(style.color);
    QBrush ink(c);
    if (style.highlighter && look == InkLook::translucent) {
        // This replaces the colour's own alpha, and the brush is made again because it copied the
        // colour before the change.
        c.setAlphaF(float(highlighterAlpha));
        ink = QBrush(c);
    } else if (style.highlighter) {
        const QPaintDevice* device = painter.device();
        ink = stripeBrush(c, device ? device->devicePixelRatio() : 1.0);
    }
    // Widths are looked at first, so one point with a width is also filled as an outline, and
    // style.width plays no part.
    if (!widths.empty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        const Outline::Polygons pieces = outlinePolygons(pts, widths, smooth, area);
        if (pieces.ends.size() == 1) {
            // One polygon, as a repaint near the pen mostly finds: filled the same, with no path
            // to build on the way.
            QVarLengthArray<QPointF, 256> polygon;
            polygon.reserve(static_cast<qsizetype>(pieces.points.size()));
            for (const Point& q : pieces.points)
                polygon.append(QPointF(q.x, q.y));
            painter.drawPolygon(polygon.data(), static_cast<int>(polygon.size()), Qt::WindingFill);
        } else if (!pieces.ends.empty()) {
            painter.drawPath(pathOf(pieces));
        }
        return;
    }
    if (pts.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawEllipse(QRectF(pts[0].x - width / 2, pts[0].y - width / 2, width, width));
        return;
    }
    QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(area ? strokePathNear(pts, smooth, *area, width) : strokePath(pts, smooth));
}

// Width 6 adds 5 on each side, so a 10 by 10 box at the origin becomes 20 by 20 at (-5,-5). A
// single point's empty box still gets an area.
QRectF inkBounds(const Rect& b, double width) {
    const double grow = width / 2 + 2;
    return QRectF(b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow);
}

// A width of 4 gives a halo of 12, which shows 4 on each side of the core. Bounds for a laser
// stroke need this width, as the stroke's own would cut the halo off.
double laserHaloWidth(double width) {
    return width * 2 + 4;
}

void renderLaserStroke(QPainter& painter, const StrokeParts& s, InkLook look, const QRectF* area) {
    constexpr double haloAlpha = 0.35;
    constexpr double coreWhite = 0.55;  // the share of white in the core's colour
    StrokeStyle halo = s.style;
    halo.highlighter = false;
    halo.width = laserHaloWidth(s.style.width);
    // Without blending a translucent halo would not show at all: there it is the plain colour.
    if (look == InkLook::translucent) halo.color.alpha *= haloAlpha;
    // Empty widths stay empty, so halo and core take the same route through renderStroke.
    std::vector<double> haloWidths(s.widths.size());
    std::transform(s.widths.begin(), s.widths.end(), haloWidths.begin(), laserHaloWidth);
    renderStroke(painter, s.points, haloWidths, halo, look, area);
    StrokeStyle core = s.style;
    core.highlighter = false;
    // Moves a channel 55% of the way to 1: 0 becomes 0.55, 0.2 becomes 0.64, and 1 stays 1.
    const auto bright = [](double c) { return c + (1 - c) * coreWhite; };
    core.color = {bright(s.style.color.red), bright(s.style.color.green),
                  bright(s.style.color.blue), s.style.color.alpha};
    renderStroke(painter, s.points, s.widths, core, look, area);
}

}  // namespace sv
