#pragma once

#include <xcb/xcb.h>

#include <optional>

#include "platform/x11/pointer_trail.h"

namespace sv {

// Puts a press that XWayland reported away from the pointer (see PointerTrail), and the rest of
// its gesture, where it happened, in the XInput 2 events of Qt's own windows before Qt reads
// them. The input windows' core events get the same fix from their router.
class XWaylandPressFix {
public:
    XWaylandPressFix(xcb_connection_t* c, xcb_window_t root, PointerTrail& trail)
        : c_(c), root_(root), trail_(trail) {}

    // Keeps the pointer's trail from an XInput 2 event, and moves the event where the gesture
    // it belongs to happened.
    void follow(xcb_generic_event_t* e);

private:
    MovedGesture movedGesture(std::uint32_t reportedWindow, std::uint32_t button, QPoint at);

    xcb_connection_t* c_;
    xcb_window_t root_;
    PointerTrail& trail_;
    std::optional<MovedGesture> moved_;  // a gesture under way whose press was moved
};

}  // namespace sv
