#pragma once

#include <xcb/xcb.h>

class QCursor;

namespace sv::x11 {

// An X cursor that looks like `cursor`: its image for an image cursor, the core font's crosshair
// or arrow otherwise. The caller frees it.
xcb_cursor_t makeCursor(xcb_connection_t* c, xcb_window_t root, const QCursor& cursor);

}  // namespace sv::x11
