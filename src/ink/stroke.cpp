/*
 * Fixes a stroke's bounding box and per-point widths once, at construction.
 */
#include "ink/stroke.h"

#include <algorithm>

namespace sv {

Rect boundsOf(std::span<const Point> points) {
    if (points.empty()) return {};
    // Seeded from a real point, since zeros would stretch the box to the origin.
    double x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Stroke::Stroke(StrokeParts parts) {
    // Measured before `parts` is moved from below.
    const Rect b = boundsOf(parts.points);
    if (!parts.widths.empty()) parts.widths.resize(parts.points.size(), parts.style.width);
    d_ = std::make_shared<const Data>(Data{std::move(parts), b});
}

}  // namespace sv
