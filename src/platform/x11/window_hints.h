#pragma once

#include <xcb/xcb.h>

class QWidget;

// Properties and attributes that tell the window manager and the server how to treat a window
// of ours.
namespace sv::x11 {

// Until a translucent window is first painted, the server shows its background: transparent.
void clearBackground(xcb_connection_t* c, QWidget* window);

// Out of task bars and pagers.
void skipTaskbar(xcb_connection_t* c, QWidget* window);

// Only moving and closing in the title bar.
void offerOnlyMoveAndClose(xcb_connection_t* c, QWidget* window);

}  // namespace sv::x11
