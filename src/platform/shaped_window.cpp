/*
 * Keeps a bitmap of the pixels each shaped window shows and turns every paint into the differences
 * from it. The bitmap lives in a child object of the window, and its presence is what marks the
 * window as shaped. After a paint, the backing store's pixels are made fully opaque or fully
 * clear, compared with the bitmap and gathered into rectangles, which go to the window system in
 * one call. The bitmap and the window system's shape must start from the same empty state, because
 * only changes are sent.
 */
#include "platform/shaped_window.h"

#include <QBackingStore>
#include <QPaintDevice>
#include <QWidget>
#include <algorithm>

#include "platform/window_system.h"

namespace sv {

namespace {

// Below this alpha a pixel is left out: it is barely visible, and its colour, divided out of so
// little coverage, would come out as a dark speck.
constexpr int minShownAlpha = 32;

// Spans of one row as [start, end) pairs of x.
using Spans = std::vector<int>;

void addBand(const Spans& spans, int top, int height, std::vector<QRect>& out) {
    // Spans {2, 5, 9, 10} at top 4 with height 3 give two rectangles, 3 wide at x 2 and 1 wide at
    // x 9.
    for (std::size_t i = 0; i + 1 < spans.size(); i += 2)
        out.emplace_back(spans[i], top, spans[i + 1] - spans[i], height);
}

// Appends pixel x to the spans, extending the last span when it ends at x.
void addPixel(Spans& spans, int x) {
    // Pixels come in rising x, so only the last span can grow: {3, 4} becomes {3, 5} for x 4,
    // while x 6 would open a new pair.
    if (!spans.empty() && spans.back() == x) {
        spans.back() = x + 1;
    } else {
        spans.insert(spans.end(), {x, x + 1});
    }
}

// The shape of a window: what it shows, kept with the window as a child object.
class ShapeState final : public QObject {
public:
    // The window is the QObject parent and so owns the state; the object name is what the lookup
    // goes by.
    explicit ShapeState(QWidget* window) : QObject(window) { setObjectName(name); }
    static constexpr const char* name = "sketchveilShape";
    static ShapeState* of(const QWidget* window) {
        return window ? window->findChild<ShapeState*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    }
    ShapeMask shown;
};

}  // namespace

// Rows are rounded up to whole 64-bit words: a width of 65 takes (65 + 63) / 64 = 2. A negative
// size, as of a default QSize, gives no words at all.
ShapeMask::ShapeMask(QSize size)
    : size_(size),
      wordsPerRow_(static_cast<std::size_t>(std::max(0, size.width()) + 63) / 64),
      bits_(wordsPerRow_ * static_cast<std::size_t>(std::max(0, size.height()))) {}

void ShapeMask::setShown(int x, int y, bool on) {
    // Pixel 70 is bit 6 of its row's word 1. Nothing checks the range here; settlePixels clips
    // beforehand.
    const std::uint64_t bit = std::uint64_t(1) << (x & 63);
    std::uint64_t& word = bits_[index(x, y)];
    word = on ? word | bit : word & ~bit;
}

ShapeChange settlePixels(QImage& image, const QRect& area, ShapeMask& shown) {
    ShapeChange out;
    const QRect a = area.intersected(image.rect()).intersected(QRect(QPoint(), shown.size()));
    if (a.isEmpty()) return out;
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    // In other formats each pixel counts as opaque and none is rewritten.
    const bool alpha = premultiplied || image.format() == QImage::Format_ARGB32;

    Spans added, removed, bandAdded, bandRemoved;
    int bandTop = a.top();
    for (int y = a.top(); y <= a.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        added.clear();
        removed.clear();
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = line[x];
            const int a8 = alpha ? qAlpha(p) : 255;
            const bool covered = a8 >= minShownAlpha;
            // Premultiplied alpha 51 with red 51 becomes opaque with red 255, and alpha 20 becomes
            // 0. Settled pixels hold 0 or 255, so a second pass leaves them alone.
            if (a8 != 0 && a8 != 255) {
                const QRgb colour = premultiplied ? qUnpremultiply(p) : p;
                line[x] = covered ? qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255) : 0;
            }
            if (covered == shown.shown(x, y)) continue;
            shown.setShown(x, y, covered);
            addPixel(covered ? added : removed, x);
        }
        // Rows with equal changes share a band: if rows 10 to 12 match and row 13 differs, the
        // band closes with top 10 and height 3.
        if (y > a.top() && added == bandAdded && removed == bandRemoved) continue;
        if (y > a.top()) {
            addBand(bandAdded, bandTop, y - bandTop, out.added);
            addBand(bandRemoved, bandTop, y - bandTop, out.removed);
        }
        bandAdded.swap(added);
        bandRemoved.swap(removed);
        bandTop = y;
    }
    // The last band is still open after the loop; bottom() is inclusive, hence the 1.
    addBand(bandAdded, bandTop, a.bottom() + 1 - bandTop, out.added);
    addBand(bandRemoved, bandTop, a.bottom() + 1 - bandTop, out.removed);
    return out;
}

namespace ShapedWindows {

bool isShaped(const QWidget* window) {
    return ShapeState::of(window) != nullptr;
}

void setShaped(QWidget* window, bool on) {
    if (!window || isShaped(window) == on) return;
    if (on) {
        new ShapeState(window);
    } else {
        delete ShapeState::of(window);
    }
    WindowSystem::instance().setShaped(window, on);
    window->update();
}

void afterPaint(QWidget* painted, const QRegion& region) {
    QWidget* window = painted ? painted->window() : nullptr;
    ShapeState* state = ShapeState::of(window);
    if (!state) return;
    QBackingStore* store = window->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    // The cast below is valid only for a raster backing store.
    if (!device || device->devType() != QInternal::Image) return;
    auto& image = *static_cast<QImage*>(device);
    if (state->shown.size() != image.size()) {
        // A new size: start again from nothing shown, and have all of it painted.
        state->shown = ShapeMask(image.size());
        // Empties the window system's shape to match the new mask, since what follows are
        // differences from it.
        WindowSystem::instance().setShaped(window, true);
        window->update();
    }
    const qreal dpr = image.devicePixelRatio();
    const QPoint offset = painted->mapTo(window, QPoint(0, 0));
    ShapeChange change;
    for (const QRect& r : region.translated(offset)) {
        // Rounds outwards: at a ratio of 1.5, x 1 with width 1 spans 1.5 to 3 and takes pixels 1
        // and 2. Where neighbours overlap, the updated mask keeps a pixel from being reported
        // twice.
        const QRect pixels =
            QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toAlignedRect();
        ShapeChange part = settlePixels(image, pixels, state->shown);
        change.added.insert(change.added.end(), part.added.begin(), part.added.end());
        change.removed.insert(change.removed.end(), part.removed.begin(), part.removed.end());
    }
    if (!change.added.empty() || !change.removed.empty())
        WindowSystem::instance().reshape(window, change.removed, change.added, image);
}

}  // namespace ShapedWindows

}  // namespace sv
