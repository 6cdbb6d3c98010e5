// CanvasView's input: the mouse's, a pen's and the fingers' events, each turned into the press,
// drag or release of a gesture (canvas_view.cpp draws and erases with those).
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

#include "canvas/canvas_view.h"

namespace sv {

namespace {

Point toPoint(const QPointF& p) {
    return {p.x(), p.y()};
}

}  // namespace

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
    if (g.laser) laserEnded();
    interacted();
}

}  // namespace sv
