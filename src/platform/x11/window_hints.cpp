/*
 * Sends three window-manager and server settings for a widget's native X window: the background it
 * shows before painting, its state atoms and its title-bar functions. The functions share no state
 * and can be called in any order. Each one does nothing without a connection or a window, takes
 * the X window from winId(), and flushes so that its requests go out at once.
 */
#include "platform/x11/window_hints.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/x11/xcb_util.h"

namespace sv::x11 {

using xcb::atom;
using xcb::Reply;

void clearBackground(xcb_connection_t* c, QWidget* window) {
    if (!c || !window) return;
    const std::uint32_t transparent = 0;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window->winId()), XCB_CW_BACK_PIXEL,
                                 &transparent);
    xcb_flush(c);
}

void skipTaskbar(xcb_connection_t* c, QWidget* window) {
    if (!c || !window) return;
    const auto w = static_cast<xcb_window_t>(window->winId());
    // EWMH window managers read this property when the window is mapped, so it has to be written
    // before the window is shown.
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    // Keep what is there (Qt puts "above" here for stay-on-top windows).
    Reply<xcb_get_property_reply_t> current(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    // A window without the property answers with format 0 and leaves the list empty. The value's
    // length is in bytes: 8 bytes are two atoms.
    if (current && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        atoms.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atom(c, name);
        // Atoms already there are not added again, so a second call writes the same list.
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

void offerOnlyMoveAndClose(xcb_connection_t* c, QWidget* window) {
    if (!c || !window) return;
    // Motif window-manager hints, which every common window manager reads.
    constexpr std::uint32_t functionsFlag = 1, decorationsFlag = 2;
    constexpr std::uint32_t move = 4, close = 32;
    constexpr std::uint32_t border = 2, title = 8, menu = 16;
    // Flags, functions, decorations, then two unused fields: 1 | 2 = 3, 4 | 32 = 36 and 2 | 8 | 16
    // = 26. The flags say which of the later fields count.
    const std::uint32_t hints[5] = {functionsFlag | decorationsFlag, move | close,
                                    border | title | menu, 0, 0};
    const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), motif,
                        motif, 32, 5, hints);
    xcb_flush(c);
}

}  // namespace sv::x11
