#include "platform/shaped_window.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWidget>

#include "platform/window_system.h"

namespace sv {

namespace {

constexpr const char* shapedProperty = "sketchveilShaped";

// Spans of one row as [start, end) pairs of x.
using Spans = std::vector<int>;

void addBand(const Spans& spans, int top, int height, std::vector<QRect>& out) {
    for (std::size_t i = 0; i + 1 < spans.size(); i += 2)
        out.emplace_back(spans[i], top, spans[i + 1] - spans[i], height);
}

}  // namespace

PixelCover settlePixels(QImage& image, const QRect& area) {
    PixelCover out;
    const QRect a = area.intersected(image.rect());
    if (a.isEmpty()) return out;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!premultiplied && image.format() != QImage::Format_ARGB32) {
        out.covered.push_back(a);  // no alpha: everything shows
        return out;
    }

    Spans covered, empty, bandCovered, bandEmpty;
    int bandTop = a.top();
    for (int y = a.top(); y <= a.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        covered.clear();
        empty.clear();
        int x = a.left();
        while (x <= a.right()) {
            const int start = x;
            if (qAlpha(line[x]) == 0) {
                while (x <= a.right() && qAlpha(line[x]) == 0)
                    ++x;
                empty.insert(empty.end(), {start, x});
                continue;
            }
            for (; x <= a.right() && qAlpha(line[x]) != 0; ++x) {
                const QRgb p = line[x];
                if (qAlpha(p) == 255) continue;
                const QRgb colour = premultiplied ? qUnpremultiply(p) : p;
                line[x] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255);
            }
            covered.insert(covered.end(), {start, x});
        }
        // The empty spans complement the covered ones, so equal covered spans mean equal rows.
        if (y > a.top() && covered == bandCovered) continue;
        if (y > a.top()) {
            addBand(bandCovered, bandTop, y - bandTop, out.covered);
            addBand(bandEmpty, bandTop, y - bandTop, out.empty);
        }
        bandCovered.swap(covered);
        bandEmpty.swap(empty);
        bandTop = y;
    }
    addBand(bandCovered, bandTop, a.bottom() + 1 - bandTop, out.covered);
    addBand(bandEmpty, bandTop, a.bottom() + 1 - bandTop, out.empty);
    return out;
}

namespace ShapedWindows {

bool isShaped(const QWidget* window) {
    return window && window->property(shapedProperty).toBool();
}

void setShaped(QWidget* window, bool on) {
    if (!window || isShaped(window) == on) return;
    window->setProperty(shapedProperty, on);
    WindowSystem::instance().setShaped(window, on);
    window->update();
}

void afterPaint(QWidget* painted, const QRegion& region) {
    QWidget* window = painted ? painted->window() : nullptr;
    if (!isShaped(window)) return;
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return;
    auto& image = *static_cast<QImage*>(device);
    const qreal dpr = image.devicePixelRatio();
    const QPoint offset = painted->mapTo(window, QPoint(0, 0));
    PixelCover cover;
    for (const QRect& r : region.translated(offset)) {
        const QRect pixels =
            QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
        PixelCover part = settlePixels(image, pixels);
        cover.covered.insert(cover.covered.end(), part.covered.begin(), part.covered.end());
        cover.empty.insert(cover.empty.end(), part.empty.begin(), part.empty.end());
    }
    WindowSystem::instance().reshape(window, cover.empty, cover.covered);
}

}  // namespace ShapedWindows

}  // namespace sv
