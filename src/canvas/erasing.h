#pragma once

#include <QRectF>
#include <optional>
#include <vector>

#include "ink/point.h"
#include "ink/stroke.h"
#include "ink/tool.h"

namespace sv {

// What erasing leaves of a stroke list, and the area (canvas coordinates) whose ink it changed.
struct Erased {
    std::vector<Stroke> strokes;
    QRectF changed;
};

// Erases with `tool` at `p` within `radius`: the eraser takes whole strokes it touches, the
// rub-out tool only their parts within the radius. None when it touched no stroke.
std::optional<Erased> eraseAt(const std::vector<Stroke>& strokes, Tool tool, Point p,
                              double radius);

}  // namespace sv
