#include "canvas/stroke_renderer.h"

#include <QPainter>

namespace sv {

QPainterPath strokePath(std::span<const Point> pts, bool smooth) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(pts[0].x, pts[0].y);
    if (smooth && pts.size() >= 3) {
        for (std::size_t k = 1; k + 1 < pts.size(); ++k) {
            const Point mid{(pts[k].x + pts[k + 1].x) / 2, (pts[k].y + pts[k + 1].y) / 2};
            path.quadTo(pts[k].x, pts[k].y, mid.x, mid.y);
        }
        path.lineTo(pts.back().x, pts.back().y);
    } else {
        for (std::size_t k = 1; k < pts.size(); ++k) path.lineTo(pts[k].x, pts[k].y);
    }
    return path;
}

void renderStroke(QPainter& painter, std::span<const Point> pts, const Rgb& color, double width, bool highlighter,
                  bool smooth) {
    if (pts.empty()) return;
    QColor c = toQColor(color);
    if (highlighter) c.setAlphaF(float(highlighterAlpha));
    if (pts.size() == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawEllipse(QRectF(pts[0].x - width / 2, pts[0].y - width / 2, width, width));
        return;
    }
    QPen pen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(strokePath(pts, smooth));
}

QRectF inkBounds(const Rect& b, double width) {
    const double grow = width / 2 + 2;
    return QRectF(b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow);
}

}  // namespace sv
