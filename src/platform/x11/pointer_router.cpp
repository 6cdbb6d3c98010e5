#include "platform/x11/pointer_router.h"

namespace sv {

namespace {

const RoutedWindow* find(const std::vector<RoutedWindow>& windows, std::uint32_t window) {
    for (const RoutedWindow& w : windows)
        if (w.window == window) return &w;
    return nullptr;
}

// The input window that covers `root`, or else `fallback`.
const RoutedWindow& windowAt(const std::vector<RoutedWindow>& windows, QPoint root,
                             const RoutedWindow& fallback) {
    for (const RoutedWindow& w : windows)
        if (w.area.contains(root)) return w;
    return fallback;
}

}  // namespace

Qt::MouseButtons buttonsHeld(const PointerEvent& e) {
    Qt::MouseButtons b;
    if (e.leftHeld) b |= Qt::LeftButton;
    if (e.middleHeld) b |= Qt::MiddleButton;
    if (e.rightHeld) b |= Qt::RightButton;
    return b;
}

Qt::MouseButton buttonOf(std::uint32_t detail) {
    switch (detail) {
        case 1:
            return Qt::LeftButton;
        case 2:
            return Qt::MiddleButton;
        case 3:
            return Qt::RightButton;
        case 8:
            return Qt::BackButton;
        case 9:
            return Qt::ForwardButton;
        default:
            return Qt::NoButton;  // the wheel
    }
}

std::optional<MouseDelivery> PointerRouter::route(const PointerEvent& e,
                                                  const std::vector<RoutedWindow>& windows) {
    const RoutedWindow* k = find(windows, e.window);
    if (!k) return std::nullopt;  // its window went while the event was under way
    using Kind = PointerEvent::Kind;
    const Qt::MouseButtons held = buttonsHeld(e);
    const QPoint reported = e.pixel();  // whole for the core pointer
    switch (e.kind) {
        case Kind::enter:
            trail_.entered(e.time);
            return std::nullopt;
        case Kind::leave:
            trail_.left(e.time);
            return std::nullopt;
        case Kind::motion:
            trail_.moved(reported, e.time);
            if (gesture_) {
                gesture_->still.reset();
                // A release we never saw (the pointer went to another client) ends it too.
                if (!(held & buttonOf(gesture_->button))) gesture_.reset();
            }
            break;
        case Kind::press:
            if (!gesture_) {
                if (const auto at = trail_.pressedAt(reported, e.time))
                    gesture_ = MovedGesture{windowAt(windows, *at, *k).window, {}, *at, e.button};
            }
            break;
        case Kind::release:
            break;
    }
    // The window under the pointer takes a press, by where the server says the pointer is; the
    // rest of the gesture goes where the press went, as with the server's own grab.
    const QPoint root = gesture_ ? gesture_->at(reported) : reported;
    if (gesture_) {
        held_ = gesture_->window;
    } else if (e.kind == Kind::press && !held) {
        held_ = windowAt(windows, root, *k).window;
    }
    k = find(windows, held_ != 0 ? held_ : windowAt(windows, root, *k).window);
    if (!k) return std::nullopt;
    const QPoint local = root - k->area.topLeft();
    if (e.kind == Kind::motion) {
        if (!held) {
            held_ = 0;
            return std::nullopt;
        }
        return MouseDelivery{
            MouseDelivery::Kind::move, k->window, local, Qt::NoButton, held, e.modifiers};
    }
    const Qt::MouseButton button = buttonOf(e.button);
    if (gesture_ && e.kind == Kind::release && e.button == gesture_->button) gesture_.reset();
    const bool press = e.kind == Kind::press;
    const Qt::MouseButtons after = press ? held | button : held & ~button;
    if (!press && !after) held_ = 0;
    if (button == Qt::NoButton) return std::nullopt;  // the wheel
    return MouseDelivery{press ? MouseDelivery::Kind::press : MouseDelivery::Kind::release,
                         k->window,
                         local,
                         button,
                         after,
                         e.modifiers};
}

std::optional<PenDelivery> PointerRouter::routePen(const PointerEvent& e,
                                                   const std::vector<RoutedWindow>& windows) {
    using Kind = PointerEvent::Kind;
    if (e.kind == Kind::enter || e.kind == Kind::leave) return std::nullopt;
    Qt::MouseButtons after = buttonsHeld(e);
    if (e.kind == Kind::press) after |= buttonOf(e.button);
    if (e.kind == Kind::release) after &= ~Qt::MouseButtons(buttonOf(e.button));
    PenDelivery d;
    // Nothing held before the event, though a gesture is under way: its release went to
    // another client (a grab took the pen), and the canvas that began it ends it now.
    if (penHeld_ != 0 && !buttonsHeld(e) && e.kind != Kind::release) {
        if (find(windows, penHeld_)) d.endOn = penHeld_;
        penHeld_ = 0;
    }
    if (penHeld_ != 0) {
        d.window = penHeld_;
    } else {
        const RoutedWindow* k = find(windows, e.window);
        const RoutedWindow* under = nullptr;
        for (const RoutedWindow& w : windows)
            if (!under && w.area.contains(e.pixel())) under = &w;
        if (!under) under = k;
        if (!under) {
            if (d.endOn == 0) return std::nullopt;
            return d;  // only the end
        }
        d.window = under->window;
        if (e.kind == Kind::press && after) penHeld_ = d.window;
    }
    if (!after) penHeld_ = 0;
    return d;
}

void PointerRouter::forget(std::uint32_t window) {
    if (gesture_ && gesture_->window == window) gesture_.reset();
    if (held_ == window) held_ = 0;
    if (penHeld_ == window) penHeld_ = 0;
}

void PointerRouter::forgetAll() {
    gesture_.reset();
    held_ = 0;
    penHeld_ = 0;
}

}  // namespace sv
