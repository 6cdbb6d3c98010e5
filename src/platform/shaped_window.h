#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

class QWidget;

namespace sv {

// What the pixels of one area of a painted image cover, as rectangles in image pixels, each list
// in bands from top to bottom (rectangles of a band share their top and height, left to right).
struct PixelCover {
    std::vector<QRect> covered;  // pixels with any alpha
    std::vector<QRect> empty;    // fully transparent pixels
};

// Makes every partly transparent pixel of `area` opaque in its own colour and traces which
// pixels hold anything. A window that shows its pixels without a compositing manager shows
// alpha as black: an anti-aliased edge would draw a dark rim. `image` is premultiplied ARGB32.
PixelCover settlePixels(QImage& image, const QRect& area);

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
