#pragma once

#include <QRegion>
#include <vector>

class QWidget;

namespace sv::x11 {

// True when the application runs on the xcb platform; every other function here does nothing
// (or answers conservatively) otherwise.
bool isActive();

// Sends queued requests now: with Qt's GLib loop an unflushed restack can wait for the next
// input event.
void flush();

// Keeps the given shown windows, listed bottom to top, at the top of the stacking order.
// Reads the stacking order first and restacks only when it is wrong, so an idle desktop costs
// one round trip.
void keepOnTop(const std::vector<QWidget*>& levelOrder);

// Sets the X input shape of a top-level window: presses outside `logicalRegion` (widget
// coordinates) go to whatever is below. An empty optional restores the full shape.
void setInputRegion(QWidget* window, const QRegion& logicalRegion);
void resetInputRegion(QWidget* window);

// Whether a compositing manager owns the screen's _NET_WM_CM selection. Off X11: true.
bool compositingManagerRunning();

}  // namespace sv::x11

namespace sv::x11 {

// Whether an X server answers at $DISPLAY; checked before Qt would abort on a failed connection.
bool displayReachable();

}  // namespace sv::x11

namespace sv::x11 {

// Asks the window manager to leave a (not yet shown) managed window out of task bars and
// pagers.
void skipTaskbar(QWidget* window);

// Asks the window manager to offer only moving and closing a managed window: no minimise,
// maximise or resize in its title bar or menu. Call before the window is shown.
void offerOnlyMoveAndClose(QWidget* window);

// Makes the X server fill a translucent window with transparent pixels until the program has
// painted it, instead of leaving undefined (black) contents on screen at the first map.
void clearBackground(QWidget* window);

}  // namespace sv::x11
