#pragma once

#include <memory>
#include <span>
#include <vector>

#include "ink/color.h"
#include "ink/point.h"

namespace sv {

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
    Stroke(std::vector<Point> points, Rgb color, double width, bool highlighter, bool smooth,
           std::vector<double> widths = {});

    const std::vector<Point>& points() const { return d_->points; }
    const Rgb& color() const { return d_->color; }
    double width() const { return d_->width; }
    bool highlighter() const { return d_->highlighter; }
    bool smooth() const { return d_->smooth; }
    // One width per point, or empty when the stroke is `width` wide all along.
    const std::vector<double>& widths() const { return d_->widths; }
    bool hasWidths() const { return !d_->widths.empty(); }
    double widthAt(std::size_t i) const { return d_->widths.empty() ? d_->width : d_->widths[i]; }

    // Box of the points themselves, without the width; empty at the origin for no points.
    const Rect& bounds() const { return d_->bounds; }

    // A stroke with other points (and their widths, for a stroke that has widths) and this
    // stroke's colour, width and flags.
    Stroke withPoints(std::vector<Point> points, std::vector<double> widths = {}) const {
        return Stroke(std::move(points), color(), width(), highlighter(), smooth(),
                      std::move(widths));
    }

    // True when both strokes share the same data block.
    bool sameAs(const Stroke& other) const { return d_ == other.d_; }
    // Identity of the data block, for telling snapshots apart cheaply.
    const void* id() const { return d_.get(); }

private:
    struct Data {
        std::vector<Point> points;
        Rgb color;
        double width;
        bool highlighter;
        bool smooth;
        std::vector<double> widths;
        Rect bounds;
    };
    std::shared_ptr<const Data> d_;
};

Rect boundsOf(std::span<const Point> points);

}  // namespace sv
