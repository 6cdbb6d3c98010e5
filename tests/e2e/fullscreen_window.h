#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "x_client.h"

namespace sv::e2e {

// A window that asks to be fullscreen from the start, as a slide show or a video player does,
// filled with one colour; with `bypass`, it also asks the compositor to stand aside for it.
class FullscreenWindow {
public:
    static constexpr std::uint32_t colour = 0x2050e0;

    FullscreenWindow(XClient& x, bool bypass) : x_(x) {
        xcb_connection_t* c = x.connection();
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        id_ = xcb_generate_id(c);
        const std::uint32_t values[] = {colour};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id_, x.root(), 0, 0, 800, 600, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, XCB_CW_BACK_PIXEL, values);
        const char title[] = "Sketchveil e2e fullscreen";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            sizeof title - 1, title);
        const xcb_atom_t fullscreen = x.atom("_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM,
                            32, 1, &fullscreen);
        if (bypass) {
            const std::uint32_t on = 1;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id_, x.atom("_NET_WM_BYPASS_COMPOSITOR"),
                                XCB_ATOM_CARDINAL, 32, 1, &on);
        }
        xcb_map_window(c, id_);
        xcb_flush(c);
    }
    ~FullscreenWindow() {
        xcb_destroy_window(x_.connection(), id_);
        x_.sync();
    }
    FullscreenWindow(const FullscreenWindow&) = delete;
    FullscreenWindow& operator=(const FullscreenWindow&) = delete;

    xcb_window_t id() const { return id_; }
    bool coversTheScreen() {
        return x_.info(id_).viewable && x_.rootGeometry(id_) == x_.screenRect();
    }
    static bool shows(std::uint32_t pixel) {
        const Color c = Color::of(pixel), w = Color::of(colour);
        // Under the overlays' wash, a shade darker.
        return std::abs(c.r - w.r) <= 24 && std::abs(c.g - w.g) <= 24 && std::abs(c.b - w.b) <= 40;
    }

private:
    XClient& x_;
    xcb_window_t id_ = XCB_WINDOW_NONE;
};

}  // namespace sv::e2e
