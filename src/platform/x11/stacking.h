#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <vector>

#include "platform/x11/restack_guard.h"

class QWidget;

namespace sv {

// Keeps our windows at the top of the stacking order, in the order of their levels, and tells
// when another window may have come above them. An idle desktop costs nothing: the root's
// structure events say when the order may have changed.
class Stacking {
public:
    Stacking(xcb_connection_t* c, xcb_window_t root) : c_(c), root_(root) {}

    // Calls `changed` (from inside event dispatch) whenever another window may have come above
    // ours. Replaces the previous watcher. The root's structure events must be selected.
    void watch(std::function<void()> changed) { changed_ = std::move(changed); }

    // Keeps the given shown windows, listed bottom to top, at the top. `above` gives a window of
    // ours that must stay right above one of them (an input window over its overlay), or none.
    void keepOnTop(const std::vector<QWidget*>& levelOrder,
                   const std::function<xcb_window_t(xcb_window_t)>& above);

    // A child of the root was mapped, moved, restacked or reparented.
    void rootChildrenChanged();

private:
    xcb_connection_t* c_;
    xcb_window_t root_;
    std::function<void()> changed_;
    bool moved_ = true;                    // the root's children changed since the last check
    std::vector<xcb_window_t> lastOrder_;  // our windows at the last check
    // Keeps a window manager that undoes our order at once from keeping us restacking in a loop.
    RestackGuard guard_;
};

}  // namespace sv
