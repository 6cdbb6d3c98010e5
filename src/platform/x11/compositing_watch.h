#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>

namespace sv {

// Whether a compositing manager composites our X screen: it owns the screen's _NET_WM_CM_S<n>
// selection and has redirected the root's windows, and when that starts or stops (XFixes
// selection events, and an expose of a probe window when its windows are redirected).
//
// Both are needed: picom takes the selection the better part of a second before it redirects
// anything, and until then a translucent window goes straight onto the screen, where its
// transparent pixels show black. A full-screen overlay turns the whole screen black.
class CompositingWatch {
public:
    CompositingWatch(xcb_connection_t* c, xcb_window_t root);
    ~CompositingWatch();
    CompositingWatch(const CompositingWatch&) = delete;
    CompositingWatch& operator=(const CompositingWatch&) = delete;

    // Where the server redirects every top-level window itself (XWayland, for its Wayland
    // compositor), the selection alone tells.
    void trustSelection() { trustSelection_ = true; }

    bool running();
    // Calls `changed` (from inside event dispatch) with whether one runs now, each time one
    // starts or stops. Replaces the previous watcher. Nothing without XFixes.
    void watch(std::function<void(bool running)> changed);
    // Takes the event if it tells of the selection or of the probe; false for every other event.
    bool handle(const xcb_generic_event_t* e);

private:
    bool selectionOwned() const;
    // Whether the compositing manager has redirected the root's windows, seen on a window of
    // ours: one that is mapped, off the screen, while the answer is no, to hear when it turns.
    bool redirected();
    void dropProbe();
    // Tells the watcher if the answer changed.
    void recheck();

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    std::uint8_t selectionEvent_ = 0;  // XFixes' selection-notify event, once known
    bool composite_ = false;           // the server has the Composite extension
    bool trustSelection_ = false;
    xcb_window_t probe_ = XCB_WINDOW_NONE;
    std::function<void(bool)> changed_;
    bool running_ = true;
};

}  // namespace sv
