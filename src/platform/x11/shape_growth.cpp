#include "platform/x11/shape_growth.h"

#include <xcb/shape.h>
#include <xcb/xcbext.h>

#include <QEvent>
#include <QWidget>
#include <cstdlib>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

// Strokes that follow each other quickly, as in handwriting, join the shape together once
// drawing pauses this long, or once the first of them has waited the longer time: until then, a
// window below that repaints covers them until they are drawn again.
constexpr int settleAfterMs = 300;
constexpr int settleWithinMs = 2000;

}  // namespace

ShapeGrowth::ShapeGrowth(xcb_connection_t* c, xcb_window_t root, HoldOf holdOf)
    : c_(c), root_(root), holdOf_(std::move(holdOf)) {
    growthPoll_.setInterval(4);
    QObject::connect(&growthPoll_, &QTimer::timeout, this, [this] { sendWaitingGrowth(); });
    aheadTick_.setInterval(250);
    QObject::connect(&aheadTick_, &QTimer::timeout, this, [this] { tendDrawingAhead(); });
}

void ShapeGrowth::setShaped(QWidget* window, bool on) {
    const auto w = static_cast<xcb_window_t>(window->winId());
    // Either way the window starts again from what it paints: nothing drawn ahead joins it.
    if (const auto it = ahead_.find(w); it != ahead_.end()) it->second->discard();
    if (on) {
        shaped_.insert(w);
        window->installEventFilter(this);
        xcb::changeShape(c_, w, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, {});
        // Where the shape grows, what was on screen stays until the window's pixels arrive,
        // rather than the background flashing first.
        const std::uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(c_, w, XCB_CW_BACK_PIXMAP, &none);
    } else {
        shaped_.erase(w);
        window->removeEventFilter(this);
        grown_.erase(w);
        if (const auto it = growth_.find(w); it != growth_.end()) {
            if (it->second.fence) xcb_discard_reply(c_, *it->second.fence);
            growth_.erase(it);
        }
        xcb_shape_mask(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w, 0, 0, XCB_PIXMAP_NONE);
        const std::uint32_t transparent = 0;
        xcb_change_window_attributes(c_, w, XCB_CW_BACK_PIXEL, &transparent);
    }
    xcb_flush(c_);
}

void ShapeGrowth::reshape(QWidget* window, const std::vector<QRect>& removed,
                          const std::vector<QRect>& added, const QImage& pixels) {
    const auto w = static_cast<xcb_window_t>(window->winId());
    Growth& g = growth_[w];
    DrawAhead* ahead = drawingAhead(window, w);
    const auto drawnAhead = ahead_.find(w);
    const std::vector<QRect> leaving =
        drawnAhead == ahead_.end() ? removed : drawnAhead->second->retract(removed);
    if (!leaving.empty()) {
        // Pixels that turned transparent must leave the shape now or they show black; what
        // still waits to be added goes first, so that the requests keep their order.
        sendPending(w, g);
        sendRectangles(w, XCB_SHAPE_SO_SUBTRACT, leaving);
    }
    if (added.empty()) return;
    if (ahead && ahead->draw(added, pixels, holdOf_(w)->origin)) {
        if (!aheadTick_.isActive()) aheadTick_.start();
        return;
    }
    if (const auto it = ahead_.find(w); it != ahead_.end() && !it->second->empty()) {
        // Drawing paused: what was drawn ahead joins the shape in the same change.
        settleDrawnAhead(w, added);
        return;
    }
    // With much ink a frame's change can take longer than a frame. Then the pixels wait and go
    // together once the server is through with the last change, rather than piling up behind it.
    if (busy(g)) {
        g.pending.insert(g.pending.end(), added.begin(), added.end());
        if (!growthPoll_.isActive()) growthPoll_.start();
        return;
    }
    // The server answers a growing shape with expose events; the pixels painted just now go out
    // right after this, so those events would only have them sent twice.
    grown_[w] = sendRectangles(w, XCB_SHAPE_SO_UNION, added);
    g.fence = xcb_get_input_focus(c_).sequence;
}

bool ShapeGrowth::answersGrowth(const xcb_expose_event_t& e) const {
    const auto it = grown_.find(e.window);
    return it != grown_.end() && e.sequence == (it->second & 0xffff);
}

void ShapeGrowth::stackingChanged() {
    for (auto& [w, ahead] : ahead_)
        ahead->stackingChanged();
}

bool ShapeGrowth::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Hide) return false;
    // Gone from the screen: what was drawn ahead for it joins its shape for when it shows again,
    // and the windows below repaint over it.
    const auto* window = qobject_cast<QWidget*>(watched);
    if (!window) return false;
    const auto w = static_cast<xcb_window_t>(window->winId());
    const auto it = ahead_.find(w);
    if (it != ahead_.end() && !it->second->empty() && holdOf_(w)) {
        const std::vector<QRect> drawn = it->second->drawn();
        it->second->discard();
        sendRectangles(w, XCB_SHAPE_SO_UNION, drawn);
    }
    xcb_flush(c_);
    return false;
}

bool ShapeGrowth::busy(Growth& g) {
    if (!g.fence) return false;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(c_, *g.fence, &reply, &error)) return true;
    std::free(reply);
    std::free(error);
    g.fence.reset();
    return false;
}

// Adds what waited. Those pixels went out before the shape had them: the server's expose events
// bring them back.
void ShapeGrowth::sendPending(xcb_window_t w, Growth& g) {
    if (g.pending.empty()) return;
    sendRectangles(w, XCB_SHAPE_SO_UNION, g.pending);
    g.pending.clear();
}

void ShapeGrowth::sendWaitingGrowth() {
    bool waiting = false;
    for (auto& [w, g] : growth_) {
        if (g.pending.empty()) continue;
        if (busy(g)) {
            waiting = true;
            continue;
        }
        sendPending(w, g);
        g.fence = xcb_get_input_focus(c_).sequence;
    }
    if (!waiting) growthPoll_.stop();
    xcb_flush(c_);
}

// The drawing ahead of a shaped window while a button is held over it, or shortly after, or
// null.
DrawAhead* ShapeGrowth::drawingAhead(QWidget* window, xcb_window_t w) {
    const std::optional<InputHold> hold = holdOf_(w);
    if (!shaped_.count(w) || !hold) return nullptr;
    if (hold->held) {
        sinceHeld_.restart();
    } else {
        const auto drawn = ahead_.find(w);
        if (drawn == ahead_.end() || drawn->second->empty() || !sinceHeld_.isValid() ||
            sinceHeld_.elapsed() >= settleAfterMs)
            return nullptr;
    }
    if (const auto drawn = ahead_.find(w);
        drawn != ahead_.end() && drawn->second->age() >= settleWithinMs) {
        settleDrawnAhead(w);
    }
    auto& ahead = ahead_[w];
    if (!ahead) {
        ahead = std::make_unique<DrawAhead>(
            c_, root_, w, [this](xcb_window_t above) { return shaped_.count(above) > 0; });
        QObject::connect(window, &QObject::destroyed, this, [this, w] { ahead_.erase(w); });
    }
    return ahead->usable() ? ahead.get() : nullptr;
}

// What was drawn ahead joins the shape, with `added` in the same change, and the window shows it
// from now on. Its expose events only ask for pixels it already has.
void ShapeGrowth::settleDrawnAhead(xcb_window_t w, const std::vector<QRect>& added) {
    const auto it = ahead_.find(w);
    if (it == ahead_.end() || it->second->empty()) return;
    std::vector<QRect> rects = it->second->drawn();
    rects.insert(rects.end(), added.begin(), added.end());
    grown_[w] = sendRectangles(w, XCB_SHAPE_SO_UNION, rects);
    it->second->moveIntoWindow();
    growth_[w].fence = xcb_get_input_focus(c_).sequence;
}

// While drawing goes on, draws what was drawn ahead again over what windows below painted since;
// once it pauses, the shape takes the drawing in.
void ShapeGrowth::tendDrawingAhead() {
    bool drawing = false;
    for (auto& [w, ahead] : ahead_) {
        if (ahead->empty()) continue;
        const std::optional<InputHold> hold = holdOf_(w);
        if (hold && hold->held) sinceHeld_.restart();
        if (hold && sinceHeld_.isValid() && sinceHeld_.elapsed() < settleAfterMs &&
            ahead->age() < settleWithinMs) {
            ahead->redraw();
            drawing = true;
        } else {
            settleDrawnAhead(w);
        }
    }
    if (!drawing) aheadTick_.stop();
    xcb_flush(c_);
}

unsigned ShapeGrowth::sendRectangles(xcb_window_t w, std::uint8_t op,
                                     const std::vector<QRect>& rects) {
    return xcb::changeShape(c_, w, op, XCB_SHAPE_SK_BOUNDING, rects);
}

}  // namespace sv
