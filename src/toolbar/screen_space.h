#pragma once

#include <QPointF>
#include <QRectF>

#include "ink/point.h"

class QScreen;

// Conversions between the window system's space (origin at the top left of the primary
// screen, y down) and the placement rules' space (origin at the lower left of the primary
// screen, y up). Made once, at the boundary.
namespace sv::ScreenSpace {

Rect toUp(const QRectF& down);
QRectF toDown(const Rect& up);
Point toUp(const QPointF& down);
QPointF toDown(Point up);

// Rounds to whole logical pixels, as window geometry is.
QRect toDownRounded(const Rect& up);

}  // namespace sv::ScreenSpace
