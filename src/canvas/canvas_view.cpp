/*
 * Turns press, drag and release into strokes, keeps them with their undo history and paints them.
 * A stroke being drawn lives in its Gesture, apart from the ink layer; release appends it to the
 * layer and records one history step, while a laser stroke joins a burst that fades on the pacer's
 * alarm and never enters the history. Painting copies the layer's image, draws the burst and the
 * live strokes over it, then clears the hole. A change to the ink is followed by record(), except
 * in undo and redo, which adopt a list the history already holds.
 */
#include "canvas/canvas_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <span>
#include <utility>

#include "canvas/erasing.h"
#include "canvas/stroke_renderer.h"
#include "ink/geometry.h"
#include "platform/shaped_window.h"

namespace sv {

namespace {

constexpr double minFreehandStep = 1.5;
// Measured from press to release: a shape tool's mere click leaves nothing.
constexpr double minShapeSize = 3.0;
// The width of the lightest pen stroke, as a share of the size: still a visible line.
constexpr double lightestShare = 0.25;

}  // namespace

// The width a live stroke's ink reaches: a laser stroke's halo is wider than the stroke.
double CanvasView::inkWidth(const Gesture& g) {
    // Reads `live` unchecked, so callers make sure the gesture has a stroke first.
    return g.laser ? laserHaloWidth(g.live->style.width) : g.live->style.width;
}

CanvasView::CanvasView(QWidget* parent) : QWidget(parent) {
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
        // Set between the two calls, so that release still finishes with the old tool and press
        // begins with the new one.
        tool_ = tool;
        press(mouse_, mouse_.pointer);
    } else {
        tool_ = tool;
    }
    refreshCursor();
}

// Commits what is being drawn, as if the button and every finger were lifted at their last known
// positions.
void CanvasView::endGesture() {
    if (leftDown_) {
        leftDown_ = false;
        tabletDown_ = false;
        release(mouse_, mouse_.pointer);
        mouse_.eraserEnd = false;
    }
    while (!touches_.empty()) {
        // Taken out of the map before release, which runs the onInteraction callback; the loop
        // starts from begin() again instead of keeping an iterator.
        Gesture g = std::move(touches_.begin()->second);
        palm_.touchEnded(touches_.begin()->first);
        touches_.erase(touches_.begin());
        release(g, g.pointer);
    }
}

double CanvasView::pressureWidth(double pressure) const {
    const double p = std::clamp(pressure, 0.0, 1.0);
    // At size 8, no pressure gives 2, half pressure 8 * (0.25 + 0.75 * 0.5) = 5, and full pressure
    // 8.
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
    // Fitted to the widget's present size and pixel ratio before the layer is drawn into or
    // painted; code that only reads the strokes uses ink_ directly.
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
    // Clearing an empty canvas adds no undo step.
    if (ink_.strokes().empty()) return;
    ink().clear();
    record();
}

void CanvasView::record() {
    history_.record(ink_.strokes());
    // After the history has taken the new list, so that the layers are kept or dropped by its
    // present contents.
    ink_.keepOnlyLayersIn(history_);
}

void CanvasView::interacted() {
    if (onInteraction) onInteraction();
}

QRectF CanvasView::liveBounds(const Gesture& g) {
    // An empty rectangle adds nothing when united with another, so callers need not ask whether
    // there is a stroke.
    if (!g.live || g.live->points.empty()) return {};
    return inkBounds(boundsOf(g.live->points), inkWidth(g));
}

void CanvasView::press(Gesture& g, Point p, double pressure) {
    interacted();
    g.erasedThisDrag = false;
    const QRectF before = liveBounds(g);
    const Tool tool = toolOf(g);
    g.laser = tool == Tool::laser;
    if (isErasing(tool)) {
        erase(g, p);
    } else if (isShape(tool)) {
        g.shapeStart = p;
        // Both ends start at the press, so the shape has a start and an end before the first drag.
        g.live = LiveStroke{{p, p}, shapeStyle(), {}};
    } else {
        const StrokeStyle style{color_, strokeWidth(), tool == Tool::highlighter, true};
        g.live = LiveStroke{{p}, style, {}};
        // Pressure sets the width of pen strokes only: the highlighter and shapes keep one.
        const bool pressureWidths = tool == Tool::pen || tool == Tool::laser;
        // Widths stay empty for a stroke of one width; otherwise there is one for each point, and
        // drag keeps the two lists in step.
        if (g.pressure && pressureWidths) g.live->widths.push_back(pressureWidth(pressure));
    }
    if (g.laser) {
        // The whole burst is back at full strength and waits for this stroke to end.
        if (laserBurst_.opacity(pacer_.now()) < 1) markDirty(laserArea_);
        laserBurst_.strokeStarted();
        // No fade may begin while a laser stroke is being drawn; laserEnded sets the alarm again.
        pacer_.setAlarm(std::nullopt, {});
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
        // Rebuilt whole from the press point at each move, so the old bounds are repainted along
        // with the new.
        g.live = LiveStroke{Geometry::shape(tool, g.shapeStart, p, size_), shapeStyle(), {}};
        markDirty(before.united(liveBounds(g)));
        return;
    }
    if (!g.live || g.live->points.empty()) return;
    auto& pts = g.live->points;
    // Measured from the last point kept, not the last event, so slow moves add up: after steps of
    // 1, the second is 2 away and is kept.
    if (distance(p, pts.back()) >= minFreehandStep) {
        pts.push_back(p);
        if (!g.live->widths.empty()) g.live->widths.push_back(pressureWidth(pressure));
    }
    // The smoothed path changes only between the last three points.
    const std::size_t from = pts.size() >= 3 ? pts.size() - 3 : 0;
    markDirty(inkBounds(boundsOf(std::span(pts).subspan(from)), inkWidth(g)));
}

// `p` only decides whether a shape is too small; the stroke itself is as the last drag left it.
void CanvasView::release(Gesture& g, Point p) {
    if (g.laser) {
        // Into the burst, never the ink: no history step.
        const QRectF bounds = liveBounds(g);
        // The flag set at the press decides this branch, not the current tool.
        g.laser = false;
        if (g.live) laserStrokes_.push_back(std::move(*g.live));
        g.live.reset();
        laserArea_ = laserArea_.united(bounds);
        markDirty(bounds);
        laserEnded();
        interacted();
        return;
    }
    const Tool tool = toolOf(g);
    if (isErasing(tool)) {
        // One step for the whole drag, and none when it touched no stroke.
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
    // Only shapes are dropped for their size: a freehand press without a move is committed with
    // its single point.
    if (isShape(tool) && distance(p, g.shapeStart) < minShapeSize) {
        g.live.reset();
        markDirty(bounds);
        interacted();
        return;
    }
    LiveStroke done = std::move(*g.live);
    g.live.reset();
    ink().append(Stroke(std::move(done)));
    record();
    markDirty(bounds);
    interacted();
}

void CanvasView::erase(Gesture& g, Point p) {
    std::optional<Erased> erased = eraseAt(ink_.strokes(), toolOf(g), p, eraseRadius());
    if (!erased) return;
    ink().erase(std::move(erased->strokes), erased->changed);
    // Nothing is recorded yet: the history keeps the list from before the drag, which a cancelled
    // touch can restore.
    g.erasedThisDrag = true;
}

void CanvasView::setLaserDelay(FrameClock::Duration delay) {
    if (delay == laserBurst_.delay()) return;
    laserBurst_.setDelay(delay);
    if (!laserStrokes_.empty()) laserTick();
}

void CanvasView::laserEnded() {
    laserBurst_.strokeEnded(pacer_.now());
    laserTick();
}

// Moves the burst through waiting, fading and gone, setting its own next alarm. It can be called
// at any time, as when the delay or look changes, since it works everything out from the clock.
void CanvasView::laserTick() {
    const auto next = [this](FrameClock::Duration when) {
        pacer_.setAlarm(when, [this] { laserTick(); });
    };
    const auto fadeStart = laserBurst_.fadeStart();
    if (!fadeStart) return;  // a laser stroke is being drawn
    const FrameClock::Duration now = pacer_.now();
    if (!laserBurst_.shown(now)) {
        // Gone: one last paint of its area, and nothing waits any more.
        markDirty(laserArea_);
        laserStrokes_.clear();
        laserArea_ = {};
        pacer_.setAlarm(std::nullopt, {});
        return;
    }
    // One alarm covers the whole wait, with no repaints until the fade starts.
    if (now < *fadeStart) return next(*fadeStart);
    // Fading: its area, and only that, is painted at every frame until it is gone.
    markDirty(laserArea_);
    // Never later than the end: with 5 ms left and a frame of 16 ms, it wakes after 5 ms.
    next(std::min(now + frameInterval(), *laserBurst_.goneAt()));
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
    // Replaces the pixels, transparency included; blending would leave erased ink standing in a
    // translucent window.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const qreal dpr = layer.devicePixelRatio();
    for (const QRect& r : event->region()) {
        // The source is in image pixels: at a ratio of 2, a 30 by 40 area at (10, 20) is read as
        // 60 by 80 at (20, 40).
        p.drawImage(r, layer, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    }
    if (liveCount() > 0 || !laserStrokes_.empty()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing);
        // Each drag repaints a small area; only the pieces of a live stroke near it are drawn.
        const QRectF area(event->rect());
        paintStrokesOver(p, &area);
    }
    // Last, so that no stroke covers the hole.
    if (!hole_.isEmpty() && event->region().intersects(hole_)) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(hole_.intersected(event->rect()), Qt::transparent);
    }
    p.end();
    ShapedWindows::afterPaint(this, event->region());
}

void CanvasView::paintStrokesOver(QPainter& p, const QRectF* area) const {
    // A null area draws the stroke whole, as does a stroke that ends where it starts.
    const auto near = [area](const LiveStroke& l) {
        return area && !endsWhereItStarts(l.points) ? area : nullptr;
    };
    if (const double opacity = laserOpacity(); opacity > 0 && !laserStrokes_.empty()) {
        p.save();
        p.setOpacity(opacity);
        for (const LiveStroke& l : laserStrokes_)
            renderLaserStroke(p, l, ink_.look(), near(l));
        // Ends the burst's opacity, so the live strokes below are drawn at full strength.
        p.restore();
    }
    forEachLive([&](const LiveStroke& l, bool laser) {
        if (laser) {
            renderLaserStroke(p, l, ink_.look(), near(l));
        } else {
            renderStroke(p, l, ink_.look(), near(l));
        }
    });
}

void CanvasView::setLook(InkLook look) {
    ink().setLook(look);
    // Pixels that either show or not cannot fade: the burst goes at once when the wait ends.
    laserBurst_.setFade(look == InkLook::opaque ? FrameClock::Duration::zero()
                                                : LaserBurst::defaultFade);
    if (!laserStrokes_.empty()) laserTick();
}

void CanvasView::setHole(const QRect& area) {
    if (area == hole_) return;
    // The old area needs its ink back and the new one must be cleared.
    markDirty(QRegion(hole_).united(area));
    hole_ = area;
}
// Draws from the strokes rather than the layer's image, and without cutting the hole.
void CanvasView::renderAll(QPainter& p) const {
    p.save();
    p.fillRect(rect(), ink_.wash());
    p.setRenderHint(QPainter::Antialiasing);
    for (const Stroke& s : ink_.strokes())
        renderStroke(p, s, ink_.look());
    paintStrokesOver(p, nullptr);
    p.restore();
}

void CanvasView::refreshCursor() {
    setCursor(toCursor(makeCursor(devicePixelRatioF())));
}

}  // namespace sv
