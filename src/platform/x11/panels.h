#pragma once

#include <xcb/xcb.h>

#include <QRect>
#include <set>
#include <vector>

namespace sv {

// Where the desktop's panels are: its dock windows, the system tray's own window and the window
// the tray embeds our icon in. Presses there must reach them through the ink. Found again, at a
// few round trips, only after something that may have moved them.
class Panels {
public:
    Panels(xcb_connection_t* c, xcb_window_t root) : c_(c), root_(root) {}

    // Their areas, in root coordinates (device pixels).
    const std::vector<QRect>& areas();

    // A child of the root was mapped, unmapped, reparented or destroyed: a panel may have come
    // or gone.
    void rootChildrenChanged() { stale_ = true; }
    // A window was configured, or a property of it changed. True when it is one of the panels'
    // windows (they are looked for again then).
    bool windowChanged(xcb_window_t w);

private:
    void find();

    xcb_connection_t* c_;
    xcb_window_t root_;
    bool stale_ = true;
    std::vector<QRect> areas_;
    std::set<xcb_window_t> windows_;  // the panels' windows found last, and what holds them
};

}  // namespace sv
