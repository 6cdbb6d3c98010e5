#pragma once

#include <vector>

#include "ink/point.h"
#include "ink/stroke.h"
#include "ink/tool.h"

namespace sv::Geometry {

// Whether a disc of `radius` around `point` touches the stroke's polyline thickened by half its
// width, which for a stroke with widths runs from one point's width to the next's. A stroke
// without points is never hit.
bool hit(const Stroke& stroke, Point point, double radius);

// The polyline with every segment longer than `step` cut into equal parts no longer than `step`.
// `step` must be positive.
std::vector<Point> densify(const std::vector<Point>& points, double step);
// The same, with a width for each point: the points added get the widths in between.
void densify(const std::vector<Point>& points, const std::vector<double>& widths, double step,
             std::vector<Point>& outPoints, std::vector<double>& outWidths);

// What is left of the stroke after removing everything within the disc: the stroke itself when
// the disc misses, otherwise its pieces in order (possibly none). Pieces of a stroke with widths
// keep the widths they had there.
std::vector<Stroke> rubOut(const Stroke& stroke, Point at, double radius);

// Outline of a line, box, oval or arrow between the press point and the current point.
std::vector<Point> shape(Tool tool, Point from, Point to, double width);

inline constexpr double rubOutStep = 3.0;

// How far `point` lies outside the round-ended band from a disc of diameter `widthA` at `a` to
// one of `widthB` at `b` (the hull of the two discs); zero or less inside it.
double outsideTaper(Point point, Point a, double widthA, Point b, double widthB);

}  // namespace sv::Geometry
