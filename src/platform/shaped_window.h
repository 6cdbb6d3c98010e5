#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <vector>

class QWidget;

namespace sv {

// Which pixels of a window its shape shows: one bit per pixel.
class ShapeMask {
public:
    ShapeMask() = default;
    explicit ShapeMask(QSize size);
    QSize size() const { return size_; }
    bool shown(int x, int y) const { return (bits_[index(x, y)] >> (x & 63)) & 1; }
    void setShown(int x, int y, bool on);

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * wordsPerRow_ + static_cast<std::size_t>(x >> 6);
    }
    QSize size_;
    std::size_t wordsPerRow_ = 0;
    std::vector<std::uint64_t> bits_;
};

// How a shape changes, in image pixels: each list in bands from top to bottom (the rectangles of
// a band share their top and height and go left to right).
struct ShapeChange {
    std::vector<QRect> added;    // pixels that hold something now and were not shown
    std::vector<QRect> removed;  // pixels shown until now that are fully transparent now
};

// Makes every partly transparent pixel of `area` opaque in its own colour, or fully transparent
// below an eighth of coverage, and brings `shown` up to date there: the pixels that hold
// something now. A window that shows its pixels without a compositing manager shows alpha as
// black, so an anti-aliased edge would draw a dark rim. `image` is premultiplied ARGB32 (without
// alpha everything shows) and as large as `shown`.
ShapeChange settlePixels(QImage& image, const QRect& area, ShapeMask& shown);

// Windows whose X bounding shape follows what they paint, for desktops without a compositing
// manager: the window shows its painted pixels and the desktop everywhere else. Each painting
// widget calls afterPaint at the end of its paint events.
namespace ShapedWindows {

// Turns shaping of a top-level window on (starting from nothing shown, then a full repaint) or
// off (the whole window shows again).
void setShaped(QWidget* window, bool on);
bool isShaped(const QWidget* window);

// Settles what `painted` (the window or one of its children) just painted over `region` (its
// own coordinates) and reshapes its window there; nothing for an unshaped window.
void afterPaint(QWidget* painted, const QRegion& region);

}  // namespace ShapedWindows

}  // namespace sv
