#pragma once

#include <array>
#include <cstddef>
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
    // The first or last point of the stroke, which gets a round cap. Where pieces were left out
    // the outline needs none: the pieces left out, which end there, are too far to matter.
    bool end = false;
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
// round as a circle that starts at its right-most point and heads toward larger y (as Qt's
// ellipses do), so that filled together by the winding rule they add up and never cancel.
// Nothing when one disc holds the other.
std::optional<std::array<Point, 4>> band(const Sample& a, const Sample& b);

// The outline of a centre line as polygons to be filled together by the winding rule, all running
// the same way round as band() (no piece takes away what another covers). Each run of joined
// samples is one polygon: its left edge forward along the bands' tangents, its right edge back,
// joined at each sample round the disc's rim where the edge goes round it forward (the outer side
// of a turn, or where the width swells), and at the corner where the two edges cross, or through
// the disc's centre, where it would go back. A round cap closes each end of the stroke; a run
// stops, with a cap on both sides, where the line turns by more than a right angle or the width
// changes faster than the distance; the ends of runs cut short by `near` close straight
// across. The filled outline is the samples' discs and the bands between neighbours, and its
// anti-aliased edge is that of one shape.
struct Polygons {
    std::vector<Point> points;
    std::vector<std::size_t> ends;  // one past the last point of each polygon
};
Polygons pieces(const std::vector<Sample>& samples);

}  // namespace sv::Outline
