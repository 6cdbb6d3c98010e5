#include "canvas/canvas_view.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTabletEvent>
#include <QTouchEvent>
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
// The width of the lightest pen stroke, as a share of the size: still a visible line.
constexpr double lightestShare = 0.25;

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
    setAttribute(Qt::WA_AcceptTouchEvents);
    refreshCursor();
}

void CanvasView::setTool(Tool tool) {
    if (tool == tool_) return;
    if (leftDown_ && !mouse_.eraserEnd) {
        // The old tool's gesture ends here; the new tool starts where the pointer is, never
        // from a point the user did not press.
        release(mouse_, mouse_.pointer);
        tool_ = tool;
        press(mouse_, mouse_.pointer);
    } else {
        tool_ = tool;
    }
    refreshCursor();
}

void CanvasView::endGesture() {
    if (leftDown_) {
        leftDown_ = false;
        tabletDown_ = false;
        release(mouse_, mouse_.pointer);
        mouse_.eraserEnd = false;
    }
    while (!touches_.empty()) {
        Gesture g = std::move(touches_.begin()->second);
        palm_.touchEnded(touches_.begin()->first);
        touches_.erase(touches_.begin());
        release(g, g.pointer);
    }
}

double CanvasView::pressureWidth(double pressure) const {
    const double p = std::clamp(pressure, 0.0, 1.0);
    return size_ * (lightestShare + (1 - lightestShare) * p);
}

std::size_t CanvasView::liveCount() const {
    std::size_t n = mouse_.live ? 1 : 0;
    for (const auto& [id, g] : touches_)
        n += g.live ? 1 : 0;
    return n;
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
    if (event->button() != Qt::LeftButton || tabletDown_) {
        event->ignore();
        return;
    }
    leftDown_ = true;
    mouse_.eraserEnd = false;
    mouse_.pressure = false;
    mouse_.pointer = toPoint(event->position());
    press(mouse_, mouse_.pointer);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    // A pen's moves may also come as the pointer's, without pressure: the pen's own count.
    if (!leftDown_ || tabletDown_) return;
    mouse_.pointer = toPoint(event->position());
    drag(mouse_, mouse_.pointer);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftDown_ || tabletDown_) {
        event->ignore();
        return;
    }
    leftDown_ = false;
    mouse_.pointer = toPoint(event->position());
    release(mouse_, mouse_.pointer);
}

bool CanvasView::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            touchEvent(static_cast<QTouchEvent*>(event));
            return true;
        case QEvent::TouchCancel:
            // The touches were taken away (a gesture of the desktop's): nothing of them stays.
            for (auto it = touches_.begin(); it != touches_.end();)
                cancelTouch((it++)->first);
            event->accept();
            return true;
        case QEvent::TabletEnterProximity:
        case QEvent::TabletLeaveProximity:
            penProximity(event->type() == QEvent::TabletEnterProximity);
            event->accept();
            return true;
        case QEvent::TabletMove:
            // Hovering: the pen is near, and nothing draws (QWidget drops hover moves unless
            // tablet tracking is on).
            if (static_cast<QTabletEvent*>(event)->buttons() == Qt::NoButton) {
                if (!palm_.penNear()) penProximity(true);
                event->accept();
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

// A pen draws as the mouse does, with the tip only: barrel buttons never draw. The eraser end
// erases whole strokes for its gesture without changing the tool.
void CanvasView::tabletEvent(QTabletEvent* event) {
    // Accepted, so that no mouse event is made from it as well.
    event->accept();
    if (!palm_.penNear()) penProximity(true);
    const Point p = toPoint(event->position());
    const bool usesPressure =
        event->pointingDevice() &&
        event->pointingDevice()->capabilities().testFlag(QInputDevice::Capability::Pressure);
    const double pressure = event->pressure();
    switch (event->type()) {
        case QEvent::TabletPress:
            if (event->button() != Qt::LeftButton || leftDown_) return;
            leftDown_ = true;
            tabletDown_ = true;
            mouse_.eraserEnd = event->pointerType() == QPointingDevice::PointerType::Eraser;
            mouse_.pressure = usesPressure;
            mouse_.pointer = p;
            press(mouse_, p, pressure);
            return;
        case QEvent::TabletMove:
            if (!leftDown_) return;
            mouse_.pointer = p;
            drag(mouse_, p, pressure);
            return;
        case QEvent::TabletRelease:
            if (event->button() != Qt::LeftButton || !leftDown_) return;
            leftDown_ = false;
            tabletDown_ = false;
            mouse_.pointer = p;
            release(mouse_, p);
            mouse_.eraserEnd = false;
            return;
        default:
            return;
    }
}

void CanvasView::penProximity(bool near) {
    if (!near) {
        palm_.penLeft();
        return;
    }
    for (int id : palm_.penEntered())
        cancelTouch(id);
}

// Every finger has a gesture of its own, as if each were a mouse: each stroke is committed, with
// its own undo step, when its finger lifts.
void CanvasView::touchEvent(QTouchEvent* event) {
    event->accept();
    for (const QEventPoint& tp : event->points()) {
        const int id = tp.id();
        // From the global position: a touch point's own may be relative to another widget.
        const Point p = toPoint(mapFromGlobal(tp.globalPosition()));
        switch (tp.state()) {
            case QEventPoint::Pressed: {
                if (!palm_.touchBegan(id)) break;
                Gesture& g = touches_[id];
                g = Gesture{};
                g.pointer = p;
                press(g, p);
                break;
            }
            case QEventPoint::Updated: {
                const auto it = touches_.find(id);
                if (it == touches_.end() || !palm_.draws(id)) break;
                it->second.pointer = p;
                drag(it->second, p);
                break;
            }
            case QEventPoint::Released: {
                palm_.touchEnded(id);
                const auto it = touches_.find(id);
                if (it == touches_.end()) break;
                Gesture g = std::move(it->second);
                touches_.erase(it);
                g.pointer = p;
                release(g, p);
                break;
            }
            default:
                break;
        }
    }
}

// A finger that turns out to be a palm leaves nothing: its stroke goes without a commit, and what
// it erased comes back.
void CanvasView::cancelTouch(int id) {
    palm_.touchEnded(id);
    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
    const Gesture g = std::move(it->second);
    touches_.erase(it);
    if (g.erasedThisDrag) {
        bool othersErased = mouse_.erasedThisDrag && leftDown_;
        for (const auto& [other, o] : touches_)
            othersErased = othersErased || o.erasedThisDrag;
        // What the history holds is the list before this gesture's erasing, unless another
        // gesture erased since: then what was erased stays, as one step.
        if (othersErased) {
            record();
        } else {
            ink().adopt(history_.current().toVector());
        }
    }
    markDirty(liveBounds(g));
    interacted();
}

void CanvasView::interacted() {
    if (onInteraction) onInteraction();
}

QRectF CanvasView::liveBounds(const Gesture& g) {
    if (!g.live || g.live->points.empty()) return {};
    return inkBounds(boundsOf(g.live->points), g.live->width);
}

void CanvasView::press(Gesture& g, Point p, double pressure) {
    interacted();
    g.erasedThisDrag = false;
    const QRectF before = liveBounds(g);
    const Tool tool = toolOf(g);
    if (isErasing(tool)) {
        erase(g, p);
    } else if (isShape(tool)) {
        g.shapeStart = p;
        g.live = LiveStroke{{p, p}, color_, size_, false, false, {}};
    } else {
        g.live = LiveStroke{{p}, color_, strokeWidth(), tool == Tool::highlighter, true, {}};
        // Pressure sets the width of pen strokes only: the highlighter and shapes keep one.
        if (g.pressure && tool == Tool::pen) g.live->widths.push_back(pressureWidth(pressure));
    }
    markDirty(before.united(liveBounds(g)));
}

void CanvasView::drag(Gesture& g, Point p, double pressure) {
    const Tool tool = toolOf(g);
    if (isErasing(tool)) {
        erase(g, p);
        return;
    }
    if (isShape(tool)) {
        const QRectF before = liveBounds(g);
        g.live = LiveStroke{
            Geometry::shape(tool, g.shapeStart, p, size_), color_, size_, false, false, {}};
        markDirty(before.united(liveBounds(g)));
        return;
    }
    if (!g.live || g.live->points.empty()) return;
    auto& pts = g.live->points;
    if (distance(p, pts.back()) >= minFreehandStep) {
        pts.push_back(p);
        if (!g.live->widths.empty()) g.live->widths.push_back(pressureWidth(pressure));
    }
    // The smoothed path changes only between the last three points.
    const std::size_t from = pts.size() >= 3 ? pts.size() - 3 : 0;
    markDirty(inkBounds(boundsOf(std::span(pts).subspan(from)), g.live->width));
}

void CanvasView::release(Gesture& g, Point p) {
    const Tool tool = toolOf(g);
    if (isErasing(tool)) {
        if (g.erasedThisDrag) record();
        const QRectF before = liveBounds(g);
        g.live.reset();
        markDirty(before);
        interacted();
        return;
    }
    if (!g.live) {
        interacted();
        return;
    }
    const QRectF bounds = liveBounds(g);
    if (isShape(tool) && distance(p, g.shapeStart) < minShapeSize) {
        g.live.reset();
        markDirty(bounds);
        interacted();
        return;
    }
    LiveStroke done = std::move(*g.live);
    g.live.reset();
    ink().append(Stroke(std::move(done.points), done.color, done.width, done.highlighter,
                        done.smooth, std::move(done.widths)));
    record();
    markDirty(bounds);
    interacted();
}

void CanvasView::erase(Gesture& g, Point p) {
    const double r = eraseRadius();
    const std::vector<Stroke>& strokes = ink_.strokes();
    QRectF changed;
    std::vector<Stroke> next;
    next.reserve(strokes.size());
    bool any = false;
    if (toolOf(g) == Tool::eraser) {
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
    g.erasedThisDrag = true;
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
    if (liveCount() > 0) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        // Each drag repaints a small area; only the pieces of a live stroke near it are drawn.
        const QRectF area(event->rect());
        forEachLive([&](const LiveStroke& l) {
            renderStroke(p, l.points, l.widths, l.color, l.width, l.highlighter, l.smooth,
                         ink_.look(), endsWhereItStarts(l.points) ? nullptr : &area);
        });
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
    forEachLive([&](const LiveStroke& l) {
        renderStroke(p, l.points, l.widths, l.color, l.width, l.highlighter, l.smooth, ink_.look());
    });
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
