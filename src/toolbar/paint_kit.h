#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QPainter;

// Small painting helpers shared by the toolbar, the pill and the tips: colours from hex text,
// tinted icons and soft shadows, each cached.
namespace sv::PaintKit {

QColor hex(const char* text, double opacity = 1.0);
QColor white(double opacity);
QColor black(double opacity);

extern const QColor& ivory();  // foreground of a control that is not selected
extern const QColor& ink();    // foreground of a selected control

// The icon for a symbol name, tinted, `size` points square, at `dpr` pixels per point.
QImage icon(const QString& symbol, const QColor& color, double size, qreal dpr);

// Paints the blurred shadow of `shape` in `color`: a Gaussian blur whose radius follows the
// shadow radius of the toolbar's design (sigma = radius / 2), offset by (dx, dy).
void shadow(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius,
            double dx, double dy);

// Whether panels cast their soft shadow around them: not where no compositing manager blends
// windows, as a shaped panel would show its shadow's pixels as a dark fringe. On by default.
void setOuterShadows(bool on);
bool outerShadows();

// A rounded rectangle with smooth ("continuous") corners.
QPainterPath roundedRect(const QRectF& rect, double radius);

}  // namespace sv::PaintKit
