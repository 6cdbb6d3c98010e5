#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <span>

#include "ink/color.h"
#include "ink/stroke.h"

class QPainter;

namespace sv {

inline QColor toQColor(const Rgb& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

inline constexpr double highlighterAlpha = 0.4;
inline constexpr double washAlpha = 0.01;

// How ink looks: translucent where a compositing manager blends windows; opaque where none does
// (pixels either show fully or not at all), with the highlighter striped so that what it marks
// still shows between its stripes, and no wash.
enum class InkLook { translucent, opaque };

// The path of a stroke of two or more points: through the midpoints of its points when smooth
// (three points or more), straight segments otherwise.
QPainterPath strokePath(std::span<const Point> points, bool smooth);

// The same path, limited to the pieces whose ink can reach `area`. With round caps and joins the
// ink of a stroke is the union of its pieces' ink, so inside `area` this draws exactly what the
// whole path draws, at a cost that follows the area rather than the stroke's length.
QPainterPath strokePathNear(std::span<const Point> points, bool smooth, const QRectF& area,
                            double width);

// The outline of a stroke with a width per point (Outline::pieces), to be filled with the winding
// rule. Filled at once, it covers every pixel once, so translucent ink is no darker where the
// pieces overlap. With an `area`, only the pieces that reach it.
QPainterPath outlinePath(std::span<const Point> points, std::span<const double> widths, bool smooth,
                         const QRectF* area = nullptr);

// Draws one stroke: a dot for one point, the stroked path for more; highlighter strokes at
// alpha 0.4, or striped in the opaque look. Sets its own pen and brush; round caps and joins.
// A stroke with `widths` (one per point) is its outline filled instead. With an `area`, only
// what reaches it is drawn (the caller clips to it).
void renderStroke(QPainter& painter, std::span<const Point> points, std::span<const double> widths,
                  const StrokeStyle& style, InkLook look, const QRectF* area = nullptr);
inline void renderStroke(QPainter& painter, const StrokeParts& s, InkLook look,
                         const QRectF* area = nullptr) {
    renderStroke(painter, s.points, s.widths, s.style, look, area);
}
inline void renderStroke(QPainter& painter, const Stroke& s, InkLook look,
                         const QRectF* area = nullptr) {
    renderStroke(painter, s.points(), s.widths(), s.style(), look, area);
}

// The laser pen's glow: a wider halo of the colour, translucent where ink is, under a core of the
// colour brightened towards white. One extra pass over the stroke.
double laserHaloWidth(double width);
void renderLaserStroke(QPainter& painter, const StrokeParts& s, InkLook look,
                       const QRectF* area = nullptr);

// The opaque highlighter's brush: one device pixel row of `color` in every `stripePeriod`,
// anchored at the painter's origin.
inline constexpr int stripePeriod = 3;
QBrush stripeBrush(const QColor& color, qreal devicePixelRatio);

// The area a stroke's pixels can touch: its points' box grown by half the width and a pixel of
// anti-aliasing.
QRectF inkBounds(const Rect& pointBounds, double width);

}  // namespace sv
