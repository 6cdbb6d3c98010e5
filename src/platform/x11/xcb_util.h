#pragma once

// The small part of xcb that the X11 back ends share. Only src/platform/ includes this.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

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

// The root window of the screen that DISPLAY names, which is the one Qt opened.
xcb_window_t rootWindow(xcb_connection_t* c);

// The atom of a name, created when missing; none when the server does not answer.
xcb_atom_t atom(xcb_connection_t* c, const char* name);

}  // namespace sv::xcb
