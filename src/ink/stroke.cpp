/*
 * Builds strokes as immutable shared blocks, with the points' bounding box worked out once at
 * construction.
 */
#include "ink/stroke.h"

#include <algorithm>

namespace sv {

Rect boundsOf(std::span<const Point> points) {
    if (points.empty()) return {};
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Stroke::Stroke(std::vector<Point> points, Rgb color, double width, bool highlighter, bool smooth,
               std::vector<double> widths) {
    // Must precede the move of `points` below.
    const Rect b = boundsOf(points);
    // An empty list stays empty, meaning uniform width; 2 widths for 5 points gain three more.
    if (!widths.empty()) widths.resize(points.size(), width);
    d_ = std::make_shared<const Data>(
        Data{std::move(points), color, width, highlighter, smooth, std::move(widths), b});
}

}  // namespace sv
