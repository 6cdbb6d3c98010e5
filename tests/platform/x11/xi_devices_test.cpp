#include "platform/x11/xi_devices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/input_connection.h"

namespace sv {
namespace {

TEST(XiDevices, KindFromTraits) {
    struct Case {
        XiDeviceTraits traits;
        XiDeviceKind kind;
    } cases[] = {
        {{"Wacom Intuos Pro M Pen stylus", true, true, false}, XiDeviceKind::pen},
        {{"Wacom Intuos Pro M Pen eraser", true, true, false}, XiDeviceKind::eraser},
        {{"HID 256c:006d STYLUS", true, true, false}, XiDeviceKind::pen},
        {{"ELAN Touchscreen", true, false, true}, XiDeviceKind::touch},
        // Pressure alone is not a pen: a touchpad or a drawing mouse without the name.
        {{"SynPS/2 Synaptics TouchPad", true, true, false}, XiDeviceKind::other},
        {{"Pen without pressure", true, false, false}, XiDeviceKind::other},
        {{"Logitech USB Optical Mouse", false, false, false}, XiDeviceKind::other},
        {{"Virtual core XTEST pointer", false, false, false}, XiDeviceKind::other},
        // Open (dependent) touch classes are touchpads: the pointer's, not the canvas's.
        {{"Touchpad with touches", false, false, false}, XiDeviceKind::other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyXiDevice(c.traits), c.kind) << c.traits.name;
}

TEST(XiDevices, PressureIsNormalisedToItsRange) {
    const PressureAxis axis{4, 0, 1000};
    EXPECT_EQ(axis.normalised(0), 0);
    EXPECT_EQ(axis.normalised(250), 0.25);
    EXPECT_EQ(axis.normalised(1000), 1);
    EXPECT_EQ(axis.normalised(1200), 1);
    EXPECT_EQ(axis.normalised(-5), 0);
    EXPECT_EQ((PressureAxis{4, 5, 5}.normalised(5)), 1);  // a range of nothing: firm
}

PointerEvent event(PointerEvent::Source source, PointerEvent::Kind kind, std::uint32_t time,
                   QPoint root) {
    PointerEvent e;
    e.source = source;
    e.kind = kind;
    e.time = time;
    e.root = root;
    e.rootX = root.x();
    e.rootY = root.y();
    return e;
}

// The server sends a pen's move twice, once with its data and once as the core pointer's: the
// core one goes, and lends the pen's its position, which the pen's own reports a move late.
TEST(XiDevices, CoreDuplicatesOfPenAndTouchEventsGo) {
    using S = PointerEvent::Source;
    using K = PointerEvent::Kind;
    struct Case {
        std::string name;
        std::vector<PointerEvent> batch;
        std::vector<S> kept;
        QPoint penAt;  // where the first pen event ends up
    } cases[] = {
        {"pen move and its core move",
         {event(S::pen, K::motion, 10, {300, 500}), event(S::mouse, K::motion, 10, {340, 500})},
         {S::pen},
         {340, 500}},
        {"mouse alone", {event(S::mouse, K::press, 10, {1, 1})}, {S::mouse}, {}},
        {"another time is the mouse's",
         {event(S::pen, K::motion, 10, {300, 500}), event(S::mouse, K::motion, 11, {340, 500})},
         {S::pen, S::mouse},
         {300, 500}},
        {"another kind is the mouse's",
         {event(S::eraser, K::press, 10, {300, 500}), event(S::mouse, K::motion, 10, {300, 500})},
         {S::eraser, S::mouse},
         {300, 500}},
        {"one core event for one pen event",
         {event(S::pen, K::motion, 10, {1, 1}), event(S::mouse, K::motion, 10, {2, 2}),
          event(S::mouse, K::motion, 10, {3, 3})},
         {S::pen, S::mouse},
         {2, 2}},
        {"a finger keeps its own position",
         {event(S::touch, K::press, 10, {50, 60}), event(S::mouse, K::press, 10, {51, 61})},
         {S::touch},
         {}},
    };
    for (Case& c : cases) {
        mergeCoreDuplicates(c.batch);
        std::vector<S> kept;
        for (const PointerEvent& e : c.batch)
            kept.push_back(e.source);
        EXPECT_EQ(kept, c.kept) << c.name;
        for (const PointerEvent& e : c.batch) {
            if (e.source == S::pen || e.source == S::eraser) {
                EXPECT_EQ(e.root, c.penAt) << c.name;
                EXPECT_EQ(e.rootX, c.penAt.x()) << c.name;
                break;
            }
        }
    }
    // A finger keeps where it touched.
    std::vector<PointerEvent> touch{event(S::touch, K::press, 10, {50, 60}),
                                    event(S::mouse, K::press, 10, {51, 61})};
    mergeCoreDuplicates(touch);
    EXPECT_EQ(touch.at(0).root, QPoint(50, 60));
}

}  // namespace
}  // namespace sv
