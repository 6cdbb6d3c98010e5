/*
 * Turns core pointer events from the X server into PointerEvents, the form PointerRouter works on.
 * The event type picks the xcb struct to read; presses, releases and motion share one helper,
 * while crossings are filled in directly. No state is kept between calls.
 */
#include "platform/x11/pointer_event.h"

namespace sv {

namespace {

// A press, release or motion from the fields core events share.
PointerEvent corePointerEvent(PointerEvent::Kind kind, xcb_window_t window, int16_t rootX,
                              int16_t rootY, std::uint32_t button, std::uint16_t state,
                              xcb_timestamp_t time) {
    PointerEvent e;
    e.kind = kind;
    e.window = window;
    e.root = QPointF(rootX, rootY);
    e.button = button;
    // X reports the state from just before the event: a left press with nothing held comes with
    // button 1's bit clear, so leftHeld is false and PointerRouter adds the button itself.
    e.leftHeld = (state & XCB_BUTTON_MASK_1) != 0;
    e.middleHeld = (state & XCB_BUTTON_MASK_2) != 0;
    e.rightHeld = (state & XCB_BUTTON_MASK_3) != 0;
    e.modifiers = state;
    e.time = time;
    return e;
}

}  // namespace

bool readCorePointerEvent(const xcb_generic_event_t* e, PointerEvent& out) {
    // The top bit only marks events sent by a client (SendEvent); the type is in the other seven.
    switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
            const bool press = (e->response_type & 0x7f) == XCB_BUTTON_PRESS;
            out = corePointerEvent(press ? PointerEvent::Kind::press : PointerEvent::Kind::release,
                                   b->event, b->root_x, b->root_y, b->detail, b->state, b->time);
            return true;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
            out = corePointerEvent(PointerEvent::Kind::motion, m->event, m->root_x, m->root_y, 0,
                                   m->state, m->time);
            return true;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto* c = reinterpret_cast<const xcb_enter_notify_event_t*>(e);
            // Drops what the caller's event held; buttons and modifiers stay at their defaults for
            // a crossing.
            out = {};
            out.kind = (e->response_type & 0x7f) == XCB_ENTER_NOTIFY ? PointerEvent::Kind::enter
                                                                     : PointerEvent::Kind::leave;
            out.window = c->event;
            out.root = QPointF(c->root_x, c->root_y);
            out.time = c->time;
            return true;
        }
        default:
            // `out` keeps its old contents here.
            return false;
    }
}

}  // namespace sv
