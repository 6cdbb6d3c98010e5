#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

namespace sv {

// Whether a compositing manager runs on our X screen (it owns the screen's _NET_WM_CM_S<n>
// selection), and when one starts or stops (XFixes selection events).
class CompositingWatch {
public:
    CompositingWatch(xcb_connection_t* c, xcb_window_t root);

    bool running() const;
    // Calls `changed` (from inside event dispatch) with whether one runs now, each time one
    // starts or stops. Replaces the previous watcher. Nothing without XFixes.
    void watch(std::function<void(bool running)> changed);
    // Takes the event if it tells of the selection; false for every other event.
    bool handle(const xcb_generic_event_t* e);

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t selectionEvent_ = 0;  // XFixes' selection-notify event, once known
    std::function<void(bool)> changed_;
    bool running_ = true;
};

}  // namespace sv
