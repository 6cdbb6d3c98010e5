#include "canvas/canvas_view.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_set>
#include <utility>

#include "canvas/stroke_renderer.h"
#include "ink/geometry.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"

namespace sv {

namespace {

constexpr double minFreehandStep = 1.5;
constexpr double minShapeSize = 3.0;
// Beyond this many rectangles a waiting area becomes its bounding rectangle: every addition costs
// in proportion to the rectangles already there, and a burst of input between two frames (a
// flood of short strokes) would make that quadratic.
constexpr int maxDirtyRects = 32;

QRegion bounded(const QRegion& area) {
    return area.rectCount() > maxDirtyRects ? QRegion(area.boundingRect()) : area;
}

// What a frame paints of the area marked since the last one. The pieces a drag marks overlap
// along its path; each rectangle costs a fill, a copy, a transfer to the server and a composite of
// its own, so when their bounding rectangle is not much larger it is painted as one.
QRegion paintedArea(const QRegion& area) {
    if (area.rectCount() < 2) return area;
    const QRect box = area.boundingRect();
    qint64 covered = 0;
    for (const QRect& r : area)
        covered += qint64(r.width()) * r.height();
    return qint64(box.width()) * box.height() <= 2 * covered ? QRegion(box) : area;
}

// Layers kept from the latest clears; each costs as much memory as the layer itself.
constexpr std::size_t maxKeptLayers = 2;

Point toPoint(const QPointF& p) {
    return {p.x(), p.y()};
}

// Qt's stroker closes a path that ends where it starts: a join where the ends meet, not two
// caps. Drawn as pieces near an area, such a stroke would get the caps, and slightly different
// pixels where they meet; it is drawn whole.
bool endsWhereItStarts(std::span<const Point> pts) {
    return pts.size() > 2 && pts.front() == pts.back();
}

// The same strokes in the same order; either list a vector or a history snapshot.
template <class A, class B>
bool sameList(const A& a, const B& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const Stroke& x, const Stroke& y) { return x.sameAs(y); });
}

}  // namespace

CanvasView::CanvasView(QWidget* parent)
    : QWidget(parent), clock_(std::make_unique<TimerFrameClock>()) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(false);
    refreshCursor();
}

void CanvasView::setTool(Tool tool) {
    if (tool == tool_) return;
    if (leftDown_) {
        // The old tool's gesture ends here; the new tool starts where the pointer is, never
        // from a point the user did not press.
        release(pointer_);
        tool_ = tool;
        press(pointer_);
    } else {
        tool_ = tool;
    }
    refreshCursor();
}

void CanvasView::endGesture() {
    if (!leftDown_) return;
    leftDown_ = false;
    release(pointer_);
}

void CanvasView::hideEvent(QHideEvent* event) {
    endGesture();
    QWidget::hideEvent(event);
}

void CanvasView::setPenSize(double size) {
    size_ = size;
    refreshCursor();
}

// ---- model operations ------------------------------------------------------------------------

void CanvasView::inject(const Stroke& stroke) {
    auto next = strokes_;
    next.push_back(stroke);
    adoptStrokes(std::move(next));
    record();
}

void CanvasView::undo() {
    if (auto snapshot = history_.undo()) adoptStrokes(snapshot->toVector());
}

void CanvasView::redo() {
    if (auto snapshot = history_.redo()) adoptStrokes(snapshot->toVector());
}

void CanvasView::clear() {
    if (strokes_.empty()) return;
    // Undoing the clear would paint every stroke again; keep the layer for it instead. It shares
    // its pixels with the layer until the layer is next painted. Bringing it up to date paints
    // only what changed since the last frame.
    if (layerValid_ && layerFits(layer_)) {
        updateLayer();
        std::erase_if(keptLayers_,
                      [&](const KeptLayer& k) { return sameList(k.strokes, strokes_); });
        if (keptLayers_.size() == maxKeptLayers) keptLayers_.erase(keptLayers_.begin());
        keptLayers_.push_back({strokes_, layer_});
    }
    adoptStrokes({});
    record();
}

void CanvasView::record() {
    history_.record(strokes_);
    // A kept layer lives only as long as the history can bring its list back.
    std::erase_if(keptLayers_, [&](const KeptLayer& k) {
        const auto& undo = history_.undoStack();
        const auto& redo = history_.redoStack();
        const auto same = [&](const History<Stroke>::Snapshot& s) {
            return sameList(s, k.strokes);
        };
        return !same(history_.current()) && std::none_of(undo.begin(), undo.end(), same) &&
               std::none_of(redo.begin(), redo.end(), same);
    });
}

std::size_t CanvasView::keptLayerBytes() const {
    std::size_t bytes = 0;
    for (const KeptLayer& k : keptLayers_)
        bytes += static_cast<std::size_t>(k.image.sizeInBytes());
    return bytes;
}

void CanvasView::adoptStrokes(std::vector<Stroke> next) {
    // A list that was cleared comes back with the layer it had, if that still fits the canvas.
    // This comes first: after a clear every list is an append to the empty one.
    const auto kept = std::find_if(keptLayers_.begin(), keptLayers_.end(), [&](const KeptLayer& k) {
        return sameList(k.strokes, next) && layerFits(k.image);
    });
    if (kept != keptLayers_.end()) {
        QRectF changed;
        for (const auto* list : {&strokes_, &next}) {
            for (const Stroke& s : *list)
                changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
        strokes_ = std::move(next);
        layer_ = kept->image;
        layerValid_ = true;
        layerDirty_ = QRegion();
        layerStrokes_ = strokes_.size();
        markDirty(changed);
        return;
    }
    // An append (a commit, or a redo of one) keeps everything already painted in the layer.
    bool append = next.size() >= strokes_.size();
    for (std::size_t i = 0; append && i < strokes_.size(); ++i)
        append = next[i].sameAs(strokes_[i]);
    if (append) {
        for (std::size_t i = strokes_.size(); i < next.size(); ++i) {
            markDirty(inkBounds(next[i].bounds(), next[i].width()));
        }
        strokes_ = std::move(next);
        return;
    }
    // Otherwise (an undo, a redo of an erase, a clear) only the area of the strokes that came or
    // went is painted again, as long as the strokes both lists share keep their order.
    std::unordered_set<const void*> before, after;
    for (const Stroke& s : strokes_)
        before.insert(s.id());
    for (const Stroke& s : next)
        after.insert(s.id());
    std::vector<const void*> keptBefore, keptAfter;
    QRectF changed;
    for (const Stroke& s : strokes_) {
        if (after.count(s.id())) {
            keptBefore.push_back(s.id());
        } else {
            changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
    }
    for (const Stroke& s : next) {
        if (before.count(s.id())) {
            keptAfter.push_back(s.id());
        } else {
            changed = changed.united(inkBounds(s.bounds(), s.width()));
        }
    }
    const bool pending = layerStrokes_ != strokes_.size();
    strokes_ = std::move(next);
    if (keptBefore != keptAfter || pending ||
        changed.width() * changed.height() > 0.5 * width() * height()) {
        invalidateWholeLayer();
        markDirty(QRegion(rect()));
        return;
    }
    layerStrokes_ = strokes_.size();
    invalidateLayer(changed);
}

void CanvasView::invalidateWholeLayer() {
    layerValid_ = false;
    layerDirty_ = QRegion();
}

void CanvasView::invalidateLayer(const QRectF& area) {
    if (layerValid_) layerDirty_ = bounded(layerDirty_ + area.toAlignedRect().intersected(rect()));
    markDirty(area);
}

// ---- input -----------------------------------------------------------------------------------

void CanvasView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    leftDown_ = true;
    pointer_ = toPoint(event->position());
    press(pointer_);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    if (!leftDown_) return;
    pointer_ = toPoint(event->position());
    drag(pointer_);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_) {
        event->ignore();
        return;
    }
    leftDown_ = false;
    pointer_ = toPoint(event->position());
    release(pointer_);
}

void CanvasView::interacted() {
    if (onInteraction) onInteraction();
}

QRectF CanvasView::liveBounds() const {
    if (!live_ || live_->points.empty()) return {};
    return inkBounds(boundsOf(live_->points), live_->width);
}

void CanvasView::press(Point p) {
    interacted();
    erasedThisDrag_ = false;
    const QRectF before = liveBounds();
    if (isErasing(tool_)) {
        erase(p);
    } else if (isShape(tool_)) {
        shapeStart_ = p;
        live_ = LiveStroke{{p, p}, color_, size_, false, false};
    } else {
        live_ = LiveStroke{{p}, color_, strokeWidth(), tool_ == Tool::highlighter, true};
    }
    markDirty(before.united(liveBounds()));
}

void CanvasView::drag(Point p) {
    if (isErasing(tool_)) {
        erase(p);
        return;
    }
    if (isShape(tool_)) {
        const QRectF before = liveBounds();
        live_ =
            LiveStroke{Geometry::shape(tool_, shapeStart_, p, size_), color_, size_, false, false};
        markDirty(before.united(liveBounds()));
        return;
    }
    if (!live_ || live_->points.empty()) return;
    auto& pts = live_->points;
    if (distance(p, pts.back()) >= minFreehandStep) pts.push_back(p);
    // The smoothed path changes only between the last three points.
    const std::size_t from = pts.size() >= 3 ? pts.size() - 3 : 0;
    markDirty(inkBounds(boundsOf(std::span(pts).subspan(from)), live_->width));
}

void CanvasView::release(Point p) {
    if (isErasing(tool_)) {
        if (erasedThisDrag_) record();
        const QRectF before = liveBounds();
        live_.reset();
        markDirty(before);
        interacted();
        return;
    }
    if (!live_) {
        interacted();
        return;
    }
    const QRectF bounds = liveBounds();
    if (isShape(tool_) && distance(p, shapeStart_) < minShapeSize) {
        live_.reset();
        markDirty(bounds);
        interacted();
        return;
    }
    LiveStroke done = std::move(*live_);
    live_.reset();
    auto next = strokes_;
    next.emplace_back(std::move(done.points), done.color, done.width, done.highlighter,
                      done.smooth);
    adoptStrokes(std::move(next));
    record();
    markDirty(bounds);
    interacted();
}

void CanvasView::erase(Point p) {
    const double r = eraseRadius();
    QRectF changed;
    std::vector<Stroke> next;
    next.reserve(strokes_.size());
    bool any = false;
    if (tool_ == Tool::eraser) {
        for (const Stroke& s : strokes_) {
            if (Geometry::hit(s, p, r)) {
                any = true;
                changed = changed.united(inkBounds(s.bounds(), s.width()));
            } else {
                next.push_back(s);
            }
        }
    } else {
        for (const Stroke& s : strokes_) {
            auto pieces = Geometry::rubOut(s, p, r);
            if (pieces.size() != 1 || pieces[0].points().size() != s.points().size()) {
                any = true;
                changed = changed.united(inkBounds(s.bounds(), s.width()));
            }
            for (auto& piece : pieces)
                next.push_back(std::move(piece));
        }
    }
    if (!any) return;
    // Only the erased area of the layer is painted again, from the new list; outside it the old
    // and new lists look the same. Appends not yet painted into the layer force a full rebuild.
    if (layerStrokes_ != strokes_.size()) invalidateWholeLayer();
    strokes_ = std::move(next);
    layerStrokes_ = strokes_.size();
    erasedThisDrag_ = true;
    invalidateLayer(changed);
}

// ---- rendering -------------------------------------------------------------------------------

void CanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layer itself is checked against the size when next painted (a hidden canvas gets a
    // resize event at every grab(), size changed or not); kept layers that no longer fit go now.
    std::erase_if(keptLayers_, [&](const KeptLayer& k) { return !layerFits(k.image); });
}

bool CanvasView::layerFits(const QImage& image) const {
    const qreal dpr = devicePixelRatioF();
    return image.size() == (QSizeF(size()) * dpr).toSize() && image.devicePixelRatio() == dpr;
}

void CanvasView::paintLayer(const QRect& area) {
    QPainter p(&layer_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, wash());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRectF areaF(area);
    for (const Stroke& s : strokes_) {
        const QRectF ink = inkBounds(s.bounds(), s.width());
        if (!ink.intersects(areaF)) continue;
        // A long stroke that only crosses the area is drawn from the pieces that reach it.
        const bool whole = areaF.contains(ink) || endsWhereItStarts(s.points());
        renderStroke(p, s, look_, whole ? nullptr : &areaF);
    }
}

void CanvasView::updateLayer() {
    // A layer about to be painted whole gets a new image rather than a copy of one it shares
    // with a kept layer.
    if (!layerFits(layer_) || (!layerValid_ && !layer_.isDetached())) {
        const qreal dpr = devicePixelRatioF();
        layer_ = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(dpr);
        layerValid_ = false;
    }
    if (!layerValid_) {
        paintLayer(rect());
        layerValid_ = true;
        layerDirty_ = QRegion();
        layerStrokes_ = strokes_.size();
        return;
    }
    // The dirty areas are painted from the whole list, appends included; the appends are then
    // added everywhere else only, or a stroke appended after an undo that has not been painted
    // yet would be painted twice (a translucent one visibly darker).
    const QRegion repainted = layerDirty_;
    for (const QRect& r : repainted)
        paintLayer(r);
    layerDirty_ = QRegion();
    if (layerStrokes_ < strokes_.size()) {
        QPainter p(&layer_);
        p.setRenderHint(QPainter::Antialiasing);
        if (!repainted.isEmpty()) p.setClipRegion(QRegion(rect()).subtracted(repainted));
        for (std::size_t i = layerStrokes_; i < strokes_.size(); ++i)
            renderStroke(p, strokes_[i], look_);
        layerStrokes_ = strokes_.size();
    }
}

void CanvasView::paintEvent(QPaintEvent* event) {
    updateLayer();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal dpr = layer_.devicePixelRatio();
    for (const QRect& r : event->region()) {
        p.drawImage(r, layer_, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    if (live_) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        // Each drag repaints a small area; only the pieces of the live stroke near it are drawn.
        const QRectF area(event->rect());
        renderStroke(p, live_->points, live_->color, live_->width, live_->highlighter,
                     live_->smooth, look_, endsWhereItStarts(live_->points) ? nullptr : &area);
    }
    if (!hole_.isEmpty() && event->region().intersects(hole_)) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(hole_.intersected(event->rect()), Qt::transparent);
    }
    p.end();
    ShapedWindows::afterPaint(this, event->region());
}

QColor CanvasView::wash() const {
    return look_ == InkLook::translucent ? QColor::fromRgbF(0, 0, 0, float(washAlpha))
                                         : QColor(Qt::transparent);
}

void CanvasView::setLook(InkLook look) {
    if (look == look_) return;
    look_ = look;
    // Every pixel of the layer may change; layers kept for undo are in the old look.
    keptLayers_.clear();
    invalidateWholeLayer();
    markDirty(QRegion(rect()));
}

void CanvasView::setHole(const QRect& area) {
    if (area == hole_) return;
    markDirty(QRegion(hole_).united(area));
    hole_ = area;
}

// ---- frame pacing ----------------------------------------------------------------------------

void CanvasView::setFrameClock(std::unique_ptr<FrameClock> clock) {
    clock_ = std::move(clock);  // a callback the old clock still held goes with it
    frameWaiting_ = false;
    lastFrame_.reset();
    markDirty(std::exchange(unpainted_, QRegion()));
}

FrameClock::Duration CanvasView::frameInterval() const {
    const QScreen* s = screen();
    return frameIntervalFor(s ? s->refreshRate() : 0);
}

void CanvasView::markDirty(const QRegion& area) {
    const QRegion visible = area.intersected(rect());
    if (visible.isEmpty()) return;
    unpainted_ = bounded(unpainted_ + visible);
    if (frameWaiting_) return;
    // The first change after a pause is painted at once; later ones wait for the next frame.
    FrameClock::Duration delay{0};
    if (lastFrame_) delay = std::max(delay, *lastFrame_ + frameInterval() - clock_->now());
    frameWaiting_ = true;
    clock_->schedule(delay, [this] { frame(); });
}

void CanvasView::frame() {
    // Moves that arrived since the last frame go into this one. They only add to what waits.
    WindowSystem::instance().takeInput();
    frameWaiting_ = false;
    // A frame of a drag that found nothing new: the pointer rests, and so do the frames.
    if (unpainted_.isEmpty()) return;
    lastFrame_ = clock_->now();
    // Synchronous, so that the frame is painted now and not at some later turn of the loop.
    // A hidden canvas paints nothing here, and everything when shown again.
    repaint(paintedArea(std::exchange(unpainted_, QRegion())));
    // During a drag the next frame comes whether or not anything has marked it yet: the window
    // system may keep a drag's moves until a frame takes them.
    if (leftDown_) {
        frameWaiting_ = true;
        clock_->schedule(frameInterval(), [this] { frame(); });
    }
}

void CanvasView::renderAll(QPainter& p) const {
    p.save();
    p.fillRect(rect(), wash());
    p.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : strokes_)
        renderStroke(p, s, look_);
    if (live_)
        renderStroke(p, live_->points, live_->color, live_->width, live_->highlighter,
                     live_->smooth, look_);
    p.restore();
}

// ---- cursor ----------------------------------------------------------------------------------

CanvasView::CursorShape CanvasView::makeCursor(qreal dpr) const {
    CursorShape shape;
    if (isShape(tool_)) {
        shape.crosshair = true;
        return shape;
    }
    const double d = isErasing(tool_) ? 2 * eraseRadius() : std::max(strokeWidth(), 6.0);
    const int s = static_cast<int>(std::ceil(d)) + 4;
    QImage image((QSizeF(s, s) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF circle((s - d) / 2, (s - d) / 2, d, d);
        if (isErasing(tool_)) {
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(Qt::NoBrush);
        } else {
            QColor fill = toQColor(color_);
            fill.setAlphaF(tool_ == Tool::highlighter ? 0.5f : 0.95f);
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

void CanvasView::refreshCursor() {
    const CursorShape shape = makeCursor(devicePixelRatioF());
    if (shape.crosshair) {
        setCursor(Qt::CrossCursor);
    } else {
        setCursor(QCursor(QPixmap::fromImage(shape.image), shape.hotSpot.x(), shape.hotSpot.y()));
    }
}

}  // namespace sv
