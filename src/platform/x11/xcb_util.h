#pragma once

// The small part of xcb that the X11 back end's pieces share. Only src/platform/x11/ includes
// this.
#include <xcb/xcb.h>

#include <QRect>
#include <QRegion>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace sv::xcb {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// A reply or error that xcb allocated, freed when it goes.
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Qt's own connection on the xcb platform; null on every other platform or without an
// application object.
xcb_connection_t* connection();

// The screen number that DISPLAY names (0 when it names none or cannot be parsed).
int screenNumber();

// The root window of the screen that DISPLAY names, which is the one Qt opened.
xcb_window_t rootWindow(xcb_connection_t* c);

// The atom of a name, created when missing; none when the server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

// A rectangle as X takes it.
inline xcb_rectangle_t toRectangle(const QRect& r) {
    return {static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
            static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())};
}

// Calls `each` with pieces of `rects` small enough for one plain request of `headerBytes`
// before its rectangles, each with the pieces' bounds: a request big enough to need the
// big-requests extension can fail where a plain one works (a shape request then leaves the
// window with an empty shape, seen on Xvfb 21).
void inRequestPieces(xcb_connection_t* c, const std::vector<QRect>& rects, std::size_t headerBytes,
                     const std::function<void(const std::vector<xcb_rectangle_t>& piece,
                                              const QRect& bounds)>& each);

// Sets, adds to or takes from a window's shape of `kind` (bounding or input): `rects` in window
// coordinates, in as many requests as it takes. Returns the sequence number of the last one.
unsigned changeShape(xcb_connection_t* c, xcb_window_t window, std::uint8_t op, std::uint8_t kind,
                     const std::vector<QRect>& rects);

// Gives `window` an input shape of its `size` less `hole` (all in device pixels); an empty hole
// takes the input shape away, so the window's shape decides again.
void setInputHole(xcb_connection_t* c, xcb_window_t window, QSize size, const QRegion& hole);

// Puts `w` right above or below `sibling` (`mode`: XCB_STACK_MODE_ABOVE or _BELOW).
void stackNextTo(xcb_connection_t* c, xcb_window_t w, xcb_window_t sibling, std::uint32_t mode);

}  // namespace sv::xcb
