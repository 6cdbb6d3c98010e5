#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "ink/color.h"
#include "ink/point.h"

namespace sv {

// How a stroke is drawn, whatever its points.
struct StrokeStyle {
    Rgb color;
    double width = 0;
    bool highlighter = false;  // translucent, or striped where ink is opaque
    bool smooth = false;       // through the midpoints of its points rather than straight
};

// A stroke's parts as plain values that can change: what a stroke being drawn grows in, and
// what a Stroke keeps, shared and immutable.
struct StrokeParts {
    std::vector<Point> points;
    StrokeStyle style;
    std::vector<double> widths;  // one per point when drawn with pressure, else none
};

// One drawn mark. A stroke is an immutable value whose data lives in one shared block, so
// copying a stroke list copies one pointer per stroke, never points.
//
// A pen stroke drawn with pressure also keeps a width for each point (never more than `width`,
// which stays the stroke's full width); every other stroke has none and is `width` wide all
// along.
class Stroke {
public:
    // `widths`, when given, has one width per point; a list of another length is cut or padded
    // with `width`.
    explicit Stroke(StrokeParts parts);
    Stroke(std::vector<Point> points, const StrokeStyle& style, std::vector<double> widths = {})
        : Stroke(StrokeParts{std::move(points), style, std::move(widths)}) {}
    Stroke(std::vector<Point> points, Rgb color, double width, bool highlighter, bool smooth,
           std::vector<double> widths = {})
        : Stroke(std::move(points), StrokeStyle{color, width, highlighter, smooth},
                 std::move(widths)) {}

    const std::vector<Point>& points() const { return d_->parts.points; }
    const StrokeStyle& style() const { return d_->parts.style; }
    const Rgb& color() const { return style().color; }
    double width() const { return style().width; }
    bool highlighter() const { return style().highlighter; }
    bool smooth() const { return style().smooth; }
    // One width per point, or empty when the stroke is `width` wide all along.
    const std::vector<double>& widths() const { return d_->parts.widths; }
    bool hasWidths() const { return !widths().empty(); }
    double widthAt(std::size_t i) const { return hasWidths() ? widths()[i] : width(); }

    // Box of the points themselves, without the width; empty at the origin for no points.
    const Rect& bounds() const { return d_->bounds; }

    // A stroke with other points (and their widths, for a stroke that has widths) and this
    // stroke's colour, width and flags.
    Stroke withPoints(std::vector<Point> points, std::vector<double> widths = {}) const {
        return Stroke(std::move(points), style(), std::move(widths));
    }

    // True when both strokes share the same data block.
    bool sameAs(const Stroke& other) const { return d_ == other.d_; }
    // Identity of the data block, for telling snapshots apart cheaply.
    const void* id() const { return d_.get(); }

private:
    struct Data {
        StrokeParts parts;
        Rect bounds;
    };
    std::shared_ptr<const Data> d_;
};

Rect boundsOf(std::span<const Point> points);

}  // namespace sv
