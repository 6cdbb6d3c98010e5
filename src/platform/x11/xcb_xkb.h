#pragma once

// <xcb/xkb.h>, whose structures name a member "explicit", a keyword in C++: renamed while it is
// read. Clang warns about any macro named like a keyword.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
