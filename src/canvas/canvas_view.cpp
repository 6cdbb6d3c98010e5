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
#include <utility>

#include "canvas/stroke_renderer.h"
#include "ink/geometry.h"
#include "platform/shaped_window.h"

namespace sv {

namespace {

constexpr double minFreehandStep = 1.5;
constexpr double minShapeSize = 3.0;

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

Point toPoint(const QPointF& p) {
    return {p.x(), p.y()};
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

InkLayer& CanvasView::ink() {
    ink_.fit(size(), devicePixelRatioF());
    return ink_;
}

void CanvasView::inject(const Stroke& stroke) {
    ink().append(stroke);
    record();
}

void CanvasView::undo() {
    if (auto snapshot = history_.undo()) ink().adopt(snapshot->toVector());
}

void CanvasView::redo() {
    if (auto snapshot = history_.redo()) ink().adopt(snapshot->toVector());
}

void CanvasView::clear() {
    if (ink_.strokes().empty()) return;
    ink().clear();
    record();
}

void CanvasView::record() {
    history_.record(ink_.strokes());
    ink_.keepOnlyLayersIn(history_);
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
    ink().append(
        Stroke(std::move(done.points), done.color, done.width, done.highlighter, done.smooth));
    record();
    markDirty(bounds);
    interacted();
}

void CanvasView::erase(Point p) {
    const double r = eraseRadius();
    const std::vector<Stroke>& strokes = ink_.strokes();
    QRectF changed;
    std::vector<Stroke> next;
    next.reserve(strokes.size());
    bool any = false;
    if (tool_ == Tool::eraser) {
        for (const Stroke& s : strokes) {
            if (Geometry::hit(s, p, r)) {
                any = true;
                changed = changed.united(inkBounds(s.bounds(), s.width()));
            } else {
                next.push_back(s);
            }
        }
    } else {
        for (const Stroke& s : strokes) {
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
    ink().erase(std::move(next), changed);
    erasedThisDrag_ = true;
}

// ---- rendering -------------------------------------------------------------------------------

void CanvasView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ink_.resize(size(), devicePixelRatioF());
}

void CanvasView::paintEvent(QPaintEvent* event) {
    ink().bringUpToDate();
    const QImage& layer = ink_.image();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal dpr = layer.devicePixelRatio();
    for (const QRect& r : event->region()) {
        p.drawImage(r, layer, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    if (live_) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        // Each drag repaints a small area; only the pieces of the live stroke near it are drawn.
        const QRectF area(event->rect());
        renderStroke(p, live_->points, live_->color, live_->width, live_->highlighter,
                     live_->smooth, ink_.look(),
                     endsWhereItStarts(live_->points) ? nullptr : &area);
    }
    if (!hole_.isEmpty() && event->region().intersects(hole_)) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(hole_.intersected(event->rect()), Qt::transparent);
    }
    p.end();
    ShapedWindows::afterPaint(this, event->region());
}

void CanvasView::setLook(InkLook look) {
    ink().setLook(look);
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
    unpainted_ = boundedArea(unpainted_ + visible);
    if (frameWaiting_) return;
    // The first change after a pause is painted at once; later ones wait for the next frame.
    FrameClock::Duration delay{0};
    if (lastFrame_) delay = std::max(delay, *lastFrame_ + frameInterval() - clock_->now());
    frameWaiting_ = true;
    clock_->schedule(delay, [this] { frame(); });
}

void CanvasView::setBeforeFrame(std::function<bool()> hook) {
    beforeFrame_ = std::move(hook);
}

void CanvasView::frame() {
    // Moves that arrived since the last frame go into this one. They only add to what waits.
    const bool keepGoing = beforeFrame_ ? beforeFrame_() : gestureUnderway();
    frameWaiting_ = false;
    // A frame of a drag that found nothing new: the pointer rests, and so do the frames.
    if (unpainted_.isEmpty()) return;
    lastFrame_ = clock_->now();
    // Synchronous, so that the frame is painted now and not at some later turn of the loop.
    // A hidden canvas paints nothing here, and everything when shown again.
    repaint(paintedArea(std::exchange(unpainted_, QRegion())));
    // Asked for, the next frame comes whether or not anything has marked it by then.
    if (keepGoing) {
        frameWaiting_ = true;
        clock_->schedule(frameInterval(), [this] { frame(); });
    }
}

void CanvasView::renderAll(QPainter& p) const {
    p.save();
    p.fillRect(rect(), ink_.wash());
    p.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : ink_.strokes())
        renderStroke(p, s, ink_.look());
    if (live_)
        renderStroke(p, live_->points, live_->color, live_->width, live_->highlighter,
                     live_->smooth, ink_.look());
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
