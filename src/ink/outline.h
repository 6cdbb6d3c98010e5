#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "ink/point.h"

namespace sv::Outline {

// A point of a stroke's centre line as drawn, with the stroke's width there.
struct Sample {
    Point at;
    double width = 0;
    // Whether the band from the previous sample to this one belongs to the outline; false at
    // the first sample and after pieces that were left out.
    bool joined = false;
};

// The centre line of a stroke with a width per point, as it is drawn: through the midpoints of
// its points when smooth (three points or more), straight segments otherwise, with the curves
// cut into short straight pieces. Widths run along the curves as the points do, so a width
// changes gradually, never by a step at a point. With `near`, only the pieces that can reach that
// box (grown by half the largest width) are given.
std::vector<Sample> centreLine(std::span<const Point> points, std::span<const double> widths,
                               bool smooth, const Rect* near = nullptr);

// The band between the discs of two samples, as the four points where their common tangents
// touch them: with the two discs, it covers the hull of the discs. Its corners run the same way
// round as a circle that starts at its right-most point and heads toward smaller y. Nothing when
// one disc holds the other.
std::optional<std::array<Point, 4>> band(const Sample& a, const Sample& b);

}  // namespace sv::Outline
