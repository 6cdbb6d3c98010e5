#pragma once

#include <memory>

#include "platform/window_system.h"

namespace sv {

// The X11 back end; null off the xcb platform.
std::unique_ptr<WindowSystem> createX11WindowSystem();

// Whether an X server answers at $DISPLAY, on a connection of its own.
bool x11DisplayReachable();

}  // namespace sv
