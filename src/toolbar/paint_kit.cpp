/*
 * Makes the colours, tinted icons, soft shadows and rounded paths that widgets paint with. icon()
 * and shadow() render an image once and keep it in a static hash, keyed by its parameters and
 * pixel ratio; entries are not evicted. shadow() gets its image from blurredShape(), which
 * rasterises the path to an alpha mask, blurs it with boxBlur() and colours it. The shadow switch
 * is only stored here: shadow() does not consult it, so callers ask outerShadows() first. The
 * caches and the switch have no locking, so use them from one thread.
 */
#include "toolbar/paint_kit.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <vector>

#include "ink/color.h"

namespace sv::PaintKit {

QColor hex(const char* text, double opacity) {
    const Rgb c = colorFromHex(text);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(opacity));
}

QColor white(double opacity) {
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}
QColor black(double opacity) {
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

const QColor& ivory() {
    static const QColor c = hex("E8E4DC");
    return c;
}

const QColor& ink() {
    static const QColor c = hex("1A1625");
    return c;
}

QImage icon(const QString& symbol, const QColor& color, double size, qreal dpr) {
    static QHash<QString, QImage> cache;
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(symbol).arg(color.rgba()).arg(size).arg(dpr);
    if (auto it = cache.constFind(key); it != cache.cend()) return *it;

    // Device pixels: size 18 at a ratio of 1.5 gives 27. At least 1, since a zero-sized QImage
    // would be null.
    const int px = qMax(1, qRound(size * dpr));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(symbol));
    // A symbol without a valid SVG leaves the image transparent, and that result is cached too.
    if (svg.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, px, px));
        // Only the icon's shape counts: fill it with the requested colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
    }
    // Set only after painting: the drawing above counts in device pixels, and a ratio set earlier
    // would scale it up.
    image.setDevicePixelRatio(dpr);
    cache.insert(key, image);
    return image;
}

namespace {

// One box blur pass over an alpha buffer, horizontal then vertical.
void boxBlur(std::vector<float>& a, int w, int h, int r) {
    if (r <= 0) return;
    std::vector<float> tmp(a.size());
    const float norm = 1.0f / float(2 * r + 1);
    for (int y = 0; y < h; ++y) {
        // A running sum over 2r + 1 samples: each step adds the one entering and drops the one
        // leaving, so the cost per pixel does not grow with r. Indexes past an end repeat the edge
        // sample. With r = 1 the row 0, 0, 3 becomes 0, 1, 2.
        float sum = 0;
        for (int x = -r; x <= r; ++x)
            sum += a[std::size_t(y * w + std::clamp(x, 0, w - 1))];
        for (int x = 0; x < w; ++x) {
            tmp[std::size_t(y * w + x)] = sum * norm;
            sum += a[std::size_t(y * w + std::min(x + r + 1, w - 1))] -
                   a[std::size_t(y * w + std::max(x - r, 0))];
        }
    }
    // Reads tmp and writes back to a, so no sample is overwritten while the window still needs it.
    for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int y = -r; y <= r; ++y)
            sum += tmp[std::size_t(std::clamp(y, 0, h - 1) * w + x)];
        for (int y = 0; y < h; ++y) {
            a[std::size_t(y * w + x)] = sum * norm;
            sum += tmp[std::size_t(std::min(y + r + 1, h - 1) * w + x)] -
                   tmp[std::size_t(std::max(y - r, 0) * w + x)];
        }
    }
}

// Returns the blurred shape in an image larger than the shape. topLeft receives that image's
// corner in the shape's own coordinates, which the caller needs to place it.
QImage blurredShape(const QPainterPath& shape, const QColor& color, double radius, qreal dpr,
                    QPointF* topLeft) {
    const double sigma = radius / 2;
    // Room for the blur to fade out: radius 4 gives sigma 2 and a pad of 7 on every side.
    const double pad = std::ceil(3 * sigma) + 1;
    const QRectF bounds = shape.boundingRect().adjusted(-pad, -pad, pad, pad);
    *topLeft = bounds.topLeft();
    const int w = qMax(1, int(std::ceil(bounds.width() * dpr)));
    const int h = qMax(1, int(std::ceil(bounds.height() * dpr)));
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, Qt::black);
    }
    std::vector<float> a(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Fetched per row, because QImage pads its scan lines to a multiple of four bytes and w
        // may not be one.
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[std::size_t(y * w + x)] = line[x] / 255.0f;
    }
    // Three box passes approximate a Gaussian of the given sigma.
    const double s = sigma * dpr;
    const int r = int(std::floor(std::sqrt(4 * s * s + 1) / 2 + 0.5));
    for (int i = 0; i < 3; ++i)
        boxBlur(a, w, h, r);

    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float alpha =
                std::clamp(a[std::size_t(y * w + x)], 0.0f, 1.0f) * float(color.alphaF());
            // The image format stores premultiplied colour, so the channels are scaled by the
            // blurred alpha here.
            line[x] =
                qPremultiply(qRgba(color.red(), color.green(), color.blue(), qRound(alpha * 255)));
        }
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

}  // namespace

namespace {
bool outerShadowsOn = true;
}  // namespace

void setOuterShadows(bool on) {
    outerShadowsOn = on;
}

bool outerShadows() {
    return outerShadowsOn;
}

void shadow(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius,
            double dx, double dy) {
    struct Entry {
        QImage image;
        QPointF offset;  // top-left relative to the shape's bounds
    };
    static QHash<QString, Entry> cache;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF b = shape.boundingRect();
    // Position and (dx, dy) are left out, so a moved shape reuses its image. Shapes with equal
    // bounds size and element count are taken to have the same outline.
    const QString key = QStringLiteral("%1x%2|%3|%4|%5|%6")
                            .arg(b.width())
                            .arg(b.height())
                            .arg(shape.elementCount())
                            .arg(color.rgba())
                            .arg(radius)
                            .arg(dpr);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QPointF topLeft;
        // Blurred with its bounds moved to the origin, which makes the stored offset valid
        // wherever the shape is drawn later.
        QImage image = blurredShape(shape.translated(-b.topLeft()), color, radius, dpr, &topLeft);
        it = cache.insert(key, Entry{image, topLeft});
    }
    painter.drawImage(b.topLeft() + it->offset + QPointF(dx, dy), it->image);
}

QPainterPath roundedRect(const QRectF& rect, double radius) {
    // A superellipse-like corner: the curve starts farther from the corner than a circular arc
    // of the same radius and reaches it more gently.
    QPainterPath path;
    // Capped at half the shorter side so that opposite corners cannot overlap; zero or less gives
    // a plain rectangle.
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    if (2 * radius >= std::min(rect.width(), rect.height())) {
        path.addRoundedRect(rect, r, r);  // a circle or a capsule
        return path;
    }
    // Radius 8 on a 100 by 40 rectangle starts the curve 10.24 from the corner. The control points
    // lie 6.55 further along the edges, about 3.69 from the corner. The cap matters for a radius
    // near half the side: 15 on a side of 32 would give 19.2 and is held to 16.
    const double e =
        std::min(r * 1.28, std::min(rect.width(), rect.height()) / 2);  // where the corner begins
    const double k = e * 0.64;  // control distance from the corner
    const double l = rect.left(), t = rect.top(), rr = rect.right(), bb = rect.bottom();
    path.moveTo(l + e, t);
    path.lineTo(rr - e, t);
    path.cubicTo(rr - e + k, t, rr, t + e - k, rr, t + e);
    path.lineTo(rr, bb - e);
    path.cubicTo(rr, bb - e + k, rr - e + k, bb, rr - e, bb);
    path.lineTo(l + e, bb);
    path.cubicTo(l + e - k, bb, l, bb - e + k, l, bb - e);
    path.lineTo(l, t + e);
    path.cubicTo(l, t + e - k, l + e - k, t, l + e, t);
    path.closeSubpath();
    return path;
}

}  // namespace sv::PaintKit
