/*
 * Measures, cuts and builds strokes as polylines with round-ended thickness, keeping no state and
 * leaving the strokes passed in unchanged. A hit test rejects by bounds first and then measures
 * segment by segment. Rubbing out starts with that hit test, adds points along long segments so
 * that cuts fall near the disc's edge, and turns each surviving run of points into a new stroke.
 * Strokes with a width per point take parallel routes that carry the widths along.
 */
#include "ink/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sv::Geometry {

namespace {

// Projects `p` onto the line and limits the fraction `t` to the segment. From (0,0) to (10,0), the
// point (4,3) gives t = 40/100 = 0.4 and so (4,0); (15,3) gives 1.5, which is cut to 1, the end
// `b`.
Point closestOnSegment(Point p, Point a, Point b) {
    const Point d = b - a;
    if (d.x == 0 && d.y == 0) return a;
    double t = dot(p - a, d) / dot(d, d);
    if (!(t < 1)) t = 1;  // also catches NaN
    if (t < 0) t = 0;
    return a + d * t;
}

// Whether `point` is within `radius` of a stroke with widths.
bool hitWithWidths(const Stroke& stroke, Point point, double radius) {
    // Needs at least one point, which hit() has checked, and a width for every point, since both
    // lists are read by the same index.
    const auto& pts = stroke.points();
    const auto& w = stroke.widths();
    if (pts.size() == 1) return distance(point, pts[0]) <= w[0] * 0.5 + radius;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        if (outsideTaper(point, pts[i - 1], w[i - 1], pts[i], w[i]) <= radius) return true;
    }
    return false;
}

}  // namespace

double outsideTaper(Point p, Point a, double widthA, Point b, double widthB) {
    const double ra = widthA * 0.5, rb = widthB * 0.5;
    const Point d = b - a;
    const double len = length(d);
    // One disc holds the other (or they coincide): the band is the larger disc.
    if (len <= std::abs(ra - rb)) return std::min(distance(p, a) - ra, distance(p, b) - rb);
    // Distance to the centre at x along the segment, less the radius there, is convex in x; its
    // minimum lies where the slope of the radius meets that of the distance.
    const Point u = d * (1 / len);
    const double along = dot(p - a, u);
    const double across = std::abs(u.x * (p.y - a.y) - u.y * (p.x - a.x));
    // How fast the radius grows along the segment. The early return above keeps it strictly
    // between -1 and 1, so the square root below is of a positive number.
    const double slope = (rb - ra) / len;
    // With radii 1 and 7 at (0,0) and (10,0), the slope is 0.6. For the point (2,8), x = 2 + 0.6 *
    // 8 / 0.8 = 8, and the result is hypot(6,8) - (1 + 4.8) = 4.2.
    double x = along + slope * across / std::sqrt(1 - slope * slope);
    // Past either end the disc there decides, which gives the band its round ends.
    x = std::clamp(x, 0.0, len);
    return std::hypot(along - x, across) - (ra + slope * x);
}

bool hit(const Stroke& stroke, Point point, double radius) {
    const auto& pts = stroke.points();
    if (pts.empty()) return false;
    // For a stroke with widths, bounds() and width() together must cover its widest part, or the
    // reject below would drop real hits.
    const double reach = stroke.width() * 0.5 + radius;
    // Cheap reject first: the erase tools test every stroke on every drag.
    const Rect& b = stroke.bounds();
    if (point.x < b.minX() - reach || point.x > b.maxX() + reach || point.y < b.minY() - reach ||
        point.y > b.maxY() + reach) {
        return false;
    }
    if (stroke.hasWidths()) return hitWithWidths(stroke, point, radius);
    if (pts.size() == 1) return distance(point, pts[0]) <= reach;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        if (distance(point, closestOnSegment(point, pts[i - 1], pts[i])) <= reach) return true;
    }
    return false;
}

std::vector<Point> densify(const std::vector<Point>& points, double step) {
    std::vector<Point> out;
    if (points.empty()) return out;
    out.reserve(points.size());
    out.push_back(points[0]);
    Point prev = points[0];
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point b = points[i];
        const Point d = b - prev;
        const double dist = length(d);
        if (dist > step) {
            // The number of points to add, which makes n + 1 parts: a length of 10 with step 3
            // gives n = 3 and four parts of 2.5. As n + 1 exceeds dist / step, no part is longer
            // than the step.
            const auto n = static_cast<std::size_t>(std::max(1.0, std::floor(dist / step)));
            for (std::size_t k = 1; k <= n; ++k) {
                out.push_back(prev + d * (static_cast<double>(k) / static_cast<double>(n + 1)));
            }
        }
        out.push_back(b);
        prev = b;
    }
    return out;
}

void densify(const std::vector<Point>& points, const std::vector<double>& widths, double step,
             std::vector<Point>& outPoints, std::vector<double>& outWidths) {
    // The outputs are emptied before the inputs are read, so they must not be the same vectors.
    outPoints.clear();
    outWidths.clear();
    if (points.empty()) return;
    outPoints.push_back(points[0]);
    outWidths.push_back(widths[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1], b = points[i];
        const double wa = widths[i - 1], wb = widths[i];
        const Point d = b - a;
        const double dist = length(d);
        if (dist > step) {
            const auto n = static_cast<std::size_t>(std::max(1.0, std::floor(dist / step)));
            for (std::size_t k = 1; k <= n; ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(n + 1);
                outPoints.push_back(a + d * t);
                outWidths.push_back(wa + (wb - wa) * t);
            }
        }
        outPoints.push_back(b);
        outWidths.push_back(wb);
    }
}

namespace {

std::vector<Stroke> rubOutWithWidths(const Stroke& stroke, Point at, double radius) {
    std::vector<Point> pts;
    std::vector<double> widths;
    densify(stroke.points(), stroke.widths(), rubOutStep, pts, widths);
    struct Piece {
        std::vector<Point> points;
        std::vector<double> widths;
    };
    std::vector<Piece> pieces(1);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Each point is tested with its own half width, so a thick part is removed from farther
        // away than a thin one.
        if (distance(pts[i], at) <= widths[i] * 0.5 + radius) {
            if (!pieces.back().points.empty()) pieces.emplace_back();
        } else {
            pieces.back().points.push_back(pts[i]);
            pieces.back().widths.push_back(widths[i]);
        }
    }
    std::vector<Stroke> out;
    for (auto& piece : pieces) {
        if (!piece.points.empty())
            out.push_back(stroke.withPoints(std::move(piece.points), std::move(piece.widths)));
    }
    return out;
}

}  // namespace

std::vector<Stroke> rubOut(const Stroke& stroke, Point at, double radius) {
    // A miss returns the stroke as it was, without the points densify() would add.
    if (!hit(stroke, at, radius)) return {stroke};
    if (stroke.hasWidths()) return rubOutWithWidths(stroke, at, radius);
    const double reach = stroke.width() * 0.5 + radius;
    std::vector<std::vector<Point>> pieces(1);
    // Points are kept or dropped whole. A line from (0,0) to (12,0) of width 2, rubbed at (6,0)
    // with radius 2, has reach 3 and points every 2.4: those at 4.8 and 7.2 go, leaving 0 to 2.4
    // and 9.6 to 12.
    for (const Point& p : densify(stroke.points(), rubOutStep)) {
        if (distance(p, at) <= reach) {
            // A new piece opens only after a filled one, so a run of dropped points makes one gap.
            // The last piece can still be empty and is skipped below.
            if (!pieces.back().empty()) pieces.emplace_back();
        } else {
            pieces.back().push_back(p);
        }
    }
    std::vector<Stroke> out;
    for (auto& piece : pieces) {
        if (!piece.empty()) out.push_back(stroke.withPoints(std::move(piece)));
    }
    return out;
}

std::vector<Point> shape(Tool tool, Point from, Point to, double width) {
    const double x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
    switch (tool) {
        case Tool::box:
            return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        case Tool::oval: {
            const Point c{(x0 + x1) * 0.5, (y0 + y1) * 0.5};
            const double rx = std::abs(x1 - x0) * 0.5, ry = std::abs(y1 - y0) * 0.5;
            std::vector<Point> out;
            out.reserve(73);
            // Steps of 5 degrees; the 73rd point comes back to the first, closing the outline.
            for (int i = 0; i <= 72; ++i) {
                const double angle = ((i * std::numbers::pi) * 2) / 72;
                out.push_back({c.x + rx * std::cos(angle), c.y + ry * std::sin(angle)});
            }
            return out;
        }
        case Tool::arrow: {
            const double theta = std::atan2(y1 - y0, x1 - x0);
            // The head grows with the width but never falls below 14: width 2 gives 14, width 5
            // gives 20.
            const double head = std::max(width * 4, 14.0);
            const Point barb1 = to - Point{std::cos(theta - 0.45), std::sin(theta - 0.45)} * head;
            const Point barb2 = to - Point{std::cos(theta + 0.45), std::sin(theta + 0.45)} * head;
            // Going back to the tip between the barbs keeps the arrow a single polyline.
            return {from, to, barb1, to, barb2};
        }
        default:
            return {from, to};
    }
}

}  // namespace sv::Geometry
