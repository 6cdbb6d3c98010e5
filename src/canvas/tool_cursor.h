#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

#include "ink/color.h"
#include "ink/tool.h"

namespace sv {

// The cursor a tool shows over the canvas: a crosshair for shapes, else a dot of the colour and
// the stroke's width (the highlighter's fainter), or for the erasing tools a ring as wide as what
// they clear.
struct CursorShape {
    bool crosshair = false;
    QImage image;  // at one pixel per point
    QPoint hotSpot;
};

// The shape for `tool` drawing in `color` at pen size `penSize`, its image at `devicePixelRatio`.
CursorShape toolCursorShape(Tool tool, const Rgb& color, double penSize, qreal devicePixelRatio);
QCursor toCursor(const CursorShape& shape);

}  // namespace sv
