/*
 * Picks a crosshair or paints a round cursor image for a tool, then turns that description into a
 * QCursor. The description holds a plain QImage, and the QPixmap, which needs a running
 * QGuiApplication, is made only in the last step.
 */
#include "canvas/tool_cursor.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "canvas/stroke_renderer.h"

namespace sv {

CursorShape toolCursorShape(Tool tool, const Rgb& color, double penSize, qreal dpr) {
    CursorShape shape;
    if (isShape(tool)) {
        shape.crosshair = true;
        return shape;
    }
    // Never smaller than a dot that can be seen.
    const double d =
        isErasing(tool) ? 2 * eraseRadius(penSize) : std::max(freehandWidth(tool, penSize), 6.0);
    // The 4 spare points leave room for the outline and its smoothing: d = 6 gives s = 10, a
    // circle starting at (2,2) and a hot spot at (5,5).
    const int s = static_cast<int>(std::ceil(d)) + 4;
    QImage image((QSizeF(s, s) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // The block ends this painter before the image is copied into the shape.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle((s - d) / 2, (s - d) / 2, d, d);
        if (isErasing(tool)) {
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(Qt::NoBrush);
        } else {
            QColor fill = toQColor(color);
            fill.setAlphaF(tool == Tool::highlighter ? 0.5f : 0.95f);
            QColor outline(Qt::white);
            outline.setAlphaF(0.8f);
            p.setPen(QPen(outline, 1));
            p.setBrush(fill);
        }
        p.drawEllipse(circle);
    }
    shape.image = image;
    shape.hotSpot = QPoint(s / 2, s / 2);
    return shape;
}

QCursor toCursor(const CursorShape& shape) {
    if (shape.crosshair) return QCursor(Qt::CrossCursor);
    return QCursor(QPixmap::fromImage(shape.image), shape.hotSpot.x(), shape.hotSpot.y());
}

}  // namespace sv
