#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include "e2e_fixture.h"
namespace sv::e2e {
namespace {
class Probe : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080); }
    static void TearDownTestSuite() { stopSession(); }
};
TEST_F(Probe, ServerDeliversEveryMotion) {
    xcb_connection_t* c = x().connection();
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t id = xcb_generate_id(c);
    const std::uint32_t values[] = {s->white_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_BUTTON_MOTION};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, id, x().root(), 100, 100, 1500, 800, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, id);
    x().sync();
    if (std::getenv("NOWM")) { system("pkill -STOP -x openbox_none"); }
    std::vector<Pt> z{{200, 600}};
    for (int i = 0; i < 40; ++i) { z.push_back({200 + i * 24 + 12, 400}); z.push_back({200 + (i + 1) * 24, 600}); }
    const char* mode = std::getenv("PROBE");
    if (mode && std::string(mode) == "nobutton") { for (auto p : z) x().moveTo(p); xcb_flush(x().connection()); x().sync(); }
    else if (mode && std::string(mode) == "sync") { x().moveTo(z[0]); x().button(true); for (auto p : z) { x().moveTo(p); xcb_flush(x().connection()); x().sync(); } x().button(false); xcb_flush(x().connection()); x().sync(); }
    else x().drag(z);
    int motions = 0, tips = 0;
    x().waitForEvent([&](const xcb_generic_event_t& e) {
        if ((e.response_type & 0x7f) == XCB_MOTION_NOTIFY) {
            ++motions;
            auto& m = reinterpret_cast<const xcb_motion_notify_event_t&>(e);
            if (m.root_y == 400) ++tips;
            if (motions < 8) std::printf("%d,%d ", m.root_x, m.root_y);
        }
        return false;
    }, 2s);
    std::printf("motions %d tips %d\n", motions, tips);
}
}
}
