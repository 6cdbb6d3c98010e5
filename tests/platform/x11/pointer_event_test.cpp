/*
 * Fills raw X11 core events field by field, passes them through readCorePointerEvent and checks
 * the PointerEvent that comes out. One test body serves a table of press, release, motion, enter
 * and leave. Two further tests check that modifiers are kept and a key press is refused, and that
 * pixel() rounds the right way. The last one fills a PointerEvent by hand, so no raw event is read
 * there.
 */
#include "platform/x11/pointer_event.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace sv {
namespace {

using Kind = PointerEvent::Kind;

struct CoreCase {
    std::string name;
    std::uint8_t type;
    std::uint8_t detail;
    std::uint16_t state;
    Kind kind;
    std::uint32_t button;
    // Held before the event, as X11 reports it in state: the press of button 1 expects left false,
    // the release of button 3 expects right true.
    bool left, middle, right;
};

void PrintTo(const CoreCase& c, std::ostream* out) {
    *out << c.name;
}

class CoreEvents : public ::testing::TestWithParam<CoreCase> {};

// Presses, releases and motions share their fields' places; crossings differ in their own.
TEST_P(CoreEvents, ReadAsPointerEvents) {
    const CoreCase& c = GetParam();
    xcb_button_press_event_t raw{};
    raw.response_type = c.type | 0x80;  // sent by a client: the same event
    raw.detail = c.detail;
    raw.time = 1234;
    raw.event = 77;
    // Root coordinates are signed 16-bit, so this has to come out as -5 and not as 65531.
    raw.root_x = -5;
    raw.root_y = 300;
    raw.state = c.state;
    if (c.type == XCB_ENTER_NOTIFY || c.type == XCB_LEAVE_NOTIFY) {
        auto& crossing = reinterpret_cast<xcb_enter_notify_event_t&>(raw);
        crossing.event = 77;
        crossing.root_x = -5;
        crossing.root_y = 300;
    }
    PointerEvent e;
    ASSERT_TRUE(readCorePointerEvent(reinterpret_cast<const xcb_generic_event_t*>(&raw), e));
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.window, 77u);
    EXPECT_EQ(e.root, QPointF(-5, 300));
    EXPECT_EQ(e.pixel(), QPoint(-5, 300));
    EXPECT_EQ(e.time, 1234u);
    EXPECT_EQ(e.button, c.button);
    EXPECT_EQ(e.leftHeld, c.left);
    EXPECT_EQ(e.middleHeld, c.middle);
    EXPECT_EQ(e.rightHeld, c.right);
    EXPECT_EQ(e.source, PointerEvent::Source::mouse);
}

constexpr std::uint16_t shift = XCB_MOD_MASK_SHIFT;

// The motion row carries detail 1 yet expects button 0, so detail may be taken as a button only
// for presses and releases.
INSTANTIATE_TEST_SUITE_P(
    PointerEvent, CoreEvents,
    ::testing::Values(
        CoreCase{"press", XCB_BUTTON_PRESS, 1, shift, Kind::press, 1, false, false, false},
        CoreCase{"release with the others held", XCB_BUTTON_RELEASE, 3,
                 XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3, Kind::release, 3, true,
                 true, true},
        CoreCase{"a motion names no button", XCB_MOTION_NOTIFY, 1, XCB_BUTTON_MASK_2, Kind::motion,
                 0, false, true, false},
        CoreCase{"enter", XCB_ENTER_NOTIFY, 0, 0, Kind::enter, 0, false, false, false},
        CoreCase{"leave", XCB_LEAVE_NOTIFY, 0, 0, Kind::leave, 0, false, false, false}));

TEST(PointerEvent, ModifiersComeWithTheButtonsAndOtherEventsAreNone) {
    xcb_motion_notify_event_t m{};
    m.response_type = XCB_MOTION_NOTIFY;
    // The two masks belong to different enums, so one is made an integer before they are combined:
    // 4 | 256 = 260.
    const std::uint16_t state = XCB_MOD_MASK_CONTROL | std::uint16_t{XCB_BUTTON_MASK_1};
    m.state = state;
    PointerEvent e;
    ASSERT_TRUE(readCorePointerEvent(reinterpret_cast<const xcb_generic_event_t*>(&m), e));
    EXPECT_EQ(e.modifiers, state);
    xcb_generic_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    EXPECT_FALSE(readCorePointerEvent(&key, e));
}

// A pen's or a finger's position has fractions; the pixel is the one it lies in, also left of
// and above the origin.
TEST(PointerEvent, ThePixelOfAPositionIsTheOneItLiesIn) {
    PointerEvent e;
    // Rounding has to go down: -0.25 gives -1, while cutting off the fraction would give 0.
    e.root = QPointF(10.75, -0.25);
    EXPECT_EQ(e.pixel(), QPoint(10, -1));
}

}  // namespace
}  // namespace sv
