#include "ink/geometry.h"

#include <cmath>
#include <numbers>

namespace sv::Geometry {

namespace {

Point closestOnSegment(Point p, Point a, Point b) {
    const Point d = b - a;
    if (d.x == 0 && d.y == 0) return a;
    double t = dot(p - a, d) / dot(d, d);
    if (!(t < 1)) t = 1;  // also catches NaN
    if (t < 0) t = 0;
    return a + d * t;
}

}  // namespace

bool hit(const Stroke& stroke, Point point, double radius) {
    const auto& pts = stroke.points();
    if (pts.empty()) return false;
    const double reach = stroke.width() * 0.5 + radius;
    // Cheap reject first: the erase tools test every stroke on every drag.
    const Rect& b = stroke.bounds();
    if (point.x < b.minX() - reach || point.x > b.maxX() + reach || point.y < b.minY() - reach ||
        point.y > b.maxY() + reach) {
        return false;
    }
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

std::vector<Stroke> rubOut(const Stroke& stroke, Point at, double radius) {
    if (!hit(stroke, at, radius)) return {stroke};
    const double reach = stroke.width() * 0.5 + radius;
    std::vector<std::vector<Point>> pieces(1);
    for (const Point& p : densify(stroke.points(), rubOutStep)) {
        if (distance(p, at) <= reach) {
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
            for (int i = 0; i <= 72; ++i) {
                const double angle = ((i * std::numbers::pi) * 2) / 72;
                out.push_back({c.x + rx * std::cos(angle), c.y + ry * std::sin(angle)});
            }
            return out;
        }
        case Tool::arrow: {
            const double theta = std::atan2(y1 - y0, x1 - x0);
            const double head = std::max(width * 4, 14.0);
            const Point barb1 = to - Point{std::cos(theta - 0.45), std::sin(theta - 0.45)} * head;
            const Point barb2 = to - Point{std::cos(theta + 0.45), std::sin(theta + 0.45)} * head;
            return {from, to, barb1, to, barb2};
        }
        default:
            return {from, to};
    }
}

}  // namespace sv::Geometry
