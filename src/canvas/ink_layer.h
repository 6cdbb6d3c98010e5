#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "canvas/stroke_renderer.h"
#include "ink/history.h"
#include "ink/stroke.h"

namespace sv {

// An area waiting to be painted, as it is kept: past a few rectangles, its bounding rectangle.
QRegion boundedArea(const QRegion& area);

// Qt's stroker closes a path that ends where it starts: a join where the ends meet, not two
// caps. Drawn as pieces near an area, such a stroke would get the caps, and slightly different
// pixels where they meet; it is drawn whole.
bool endsWhereItStarts(std::span<const Point> pts);

// A canvas's committed strokes and the cached layer they are painted into: an image at the
// canvas's pixel ratio, the wash with every stroke over it, rebuilt only when the list changes
// other than by an append. Each change tells `markDirty` which areas of the canvas (in points)
// now look different; the layer itself is painted only when brought up to date, once a frame.
//
// Clearing a list keeps its layer, so that undoing the clear needs no repaint of every stroke.
class InkLayer {
public:
    explicit InkLayer(std::function<void(const QRegion&)> markDirty = {});

    // The canvas's size in points and its pixel ratio, which the layer must match. The layer is
    // checked against them when next brought up to date, a kept layer when it would come back.
    void fit(QSize size, qreal pixelRatio);
    // The canvas changed size: as fit(), and kept layers that no longer fit go now.
    void resize(QSize size, qreal pixelRatio);
    QSize size() const { return size_; }
    QRect rect() const { return QRect(QPoint(0, 0), size_); }
    qreal pixelRatio() const { return pixelRatio_; }

    const std::vector<Stroke>& strokes() const { return strokes_; }
    // Adds a stroke at the end; the layer keeps everything already painted into it.
    void append(const Stroke& stroke);
    // Takes a new stroke list (an undo or a redo); appends keep the layer, anything else marks
    // what changed.
    void adopt(std::vector<Stroke> next);
    // Empties the list, keeping the layer for an undo of the clear.
    void clear();
    // Takes `next`, which differs from the current list only inside `area`: the strokes an erase
    // took away or cut there.
    void erase(std::vector<Stroke> next, const QRectF& area);

    // Drops the layers kept for lists that `history` can no longer bring back.
    void keepOnlyLayersIn(const History<Stroke>& history);
    // Memory held by the layers kept for undoing clears: at most two, each the size of the layer.
    std::size_t keptLayerBytes() const;

    // Translucent by default; opaque where no compositing manager blends the overlay.
    void setLook(InkLook look);
    InkLook look() const { return look_; }
    // What the layer shows where there is no ink.
    QColor wash() const;

    // Paints into the layer what changed since it was last brought up to date. Returns the area
    // painted again from the whole list; appends painted outside it are not part of it.
    QRegion bringUpToDate();
    // The layer as last brought up to date.
    const QImage& image() const { return image_; }

private:
    void invalidate(const QRectF& area);
    void invalidateAll();
    void paint(const QRect& area);
    bool fits(const QImage& image) const;
    void markDirty(const QRegion& area) const;
    void markDirty(const QRectF& area) const { markDirty(QRegion(area.toAlignedRect())); }

    std::function<void(const QRegion&)> markDirty_;
    QSize size_;
    qreal pixelRatio_ = 1;
    InkLook look_ = InkLook::translucent;
    std::vector<Stroke> strokes_;

    QImage image_;
    std::size_t painted_ = 0;  // strokes_[0 .. painted_) are painted into image_
    QRegion dirty_;
    bool valid_ = false;

    // The layer as it was when a list was cleared, oldest first.
    struct KeptLayer {
        std::vector<Stroke> strokes;
        QImage image;
    };
    std::vector<KeptLayer> kept_;
};

}  // namespace sv
