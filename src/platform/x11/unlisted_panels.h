#pragma once

#include <string_view>

#include "platform/window_system.h"

namespace sv {

// The room to keep along the edges for the panels of a Wayland desktop that XWayland does not
// list in the work area, by the name its X window manager gives itself. Only what is there:
// weston's shell draws a panel along the top; sway, KWin and GNOME Shell either draw none that
// X programs must avoid or list theirs.
PanelRoom unlistedPanelRoom(bool xwayland, std::string_view windowManager);

}  // namespace sv
