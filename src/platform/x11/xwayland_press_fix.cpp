#include "platform/x11/xwayland_press_fix.h"

#include <xcb/xinput.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

bool buttonHeld(const xcb_input_button_press_event_t& e, std::uint32_t button) {
    const int words = xcb_input_button_press_button_mask_length(&e);
    const std::uint32_t* mask = xcb_input_button_press_button_mask(&e);
    return int(button / 32) < words && (mask[button / 32] >> (button % 32)) & 1u;
}

// Qt reads the pointer's master device; it also hears the physical device behind it, whose
// events carry their own device as the source.
bool fromSlave(xcb_input_device_id_t device, xcb_input_device_id_t source) {
    return device == source;
}

bool isOurs(xcb_window_t w) {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [w](const QWindow* q) {
        return q->handle() && static_cast<xcb_window_t>(q->winId()) == w;
    });
}

}  // namespace

void XWaylandPressFix::follow(xcb_generic_event_t* e) {
    const auto type = reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type;
    switch (type) {
        case XCB_INPUT_ENTER:
        case XCB_INPUT_LEAVE: {
            // Only the master pointer's crossings reach us.
            const auto* c = reinterpret_cast<const xcb_input_enter_event_t*>(e);
            if (type == XCB_INPUT_ENTER) {
                trail_.entered(c->time);
            } else {
                trail_.left(c->time);
            }
            return;
        }
        case XCB_INPUT_MOTION:
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
            break;
        default:
            return;
    }
    auto* p = reinterpret_cast<xcb_input_button_press_event_t*>(e);
    if (fromSlave(p->deviceid, p->sourceid)) return;
    const QPoint root(p->root_x >> 16, p->root_y >> 16);
    if (type == XCB_INPUT_MOTION) {
        trail_.moved(root, p->time);
        if (moved_) moved_->still.reset();
        // A release we never saw (the server gave the pointer to another client) ends the
        // gesture too.
        if (moved_ && !buttonHeld(*p, moved_->button)) moved_.reset();
    } else if (type == XCB_INPUT_BUTTON_PRESS && !moved_ &&
               !(p->flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED)) {
        // A touch's emulated press is where the finger is, whatever the pointer did.
        if (const auto at = trail_.pressedAt(root, p->time))
            moved_ = movedGesture(p->event, p->detail, *at);
    }
    if (!moved_) return;
    const QPoint at = moved_->at(root);
    p->event = moved_->window;
    p->child = XCB_NONE;
    p->root_x = at.x() * 65536;
    p->root_y = at.y() * 65536;
    p->event_x = (at.x() - moved_->origin.x()) * 65536;
    p->event_y = (at.y() - moved_->origin.y()) * 65536;
    if (type == XCB_INPUT_BUTTON_RELEASE && p->detail == moved_->button) moved_.reset();
}

// A gesture whose press is moved to `at`: to our window there, or else the one reported.
MovedGesture XWaylandPressFix::movedGesture(std::uint32_t reportedWindow, std::uint32_t button,
                                            QPoint at) {
    MovedGesture g{reportedWindow, {}, at, button};
    xcb::Reply<xcb_translate_coordinates_reply_t> under(xcb_translate_coordinates_reply(
        c_,
        xcb_translate_coordinates(c_, root_, root_, static_cast<int16_t>(at.x()),
                                  static_cast<int16_t>(at.y())),
        nullptr));
    if (under && under->child != XCB_NONE && isOurs(under->child)) g.window = under->child;
    xcb::Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, g.window, root_, 0, 0), nullptr));
    if (origin) g.origin = {origin->dst_x, origin->dst_y};
    return g;
}

}  // namespace sv
