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
                   QPoint root, std::uint32_t button = 0) {
    PointerEvent e;
    e.source = source;
    e.kind = kind;
    e.time = time;
    e.root = root;
    e.rootX = root.x();
    e.rootY = root.y();
    e.button = button;
    return e;
}

// The server sends a pen's event twice, its own with its data and right after it the core
// pointer's: the core one goes, and lends the pen's its position, which the pen's own reports a
// move late. Within one millisecond a pen sends many of both.
TEST(XiDevices, CoreDuplicatesOfPenAndTouchEventsGo) {
    using S = PointerEvent::Source;
    using K = PointerEvent::Kind;
    struct Case {
        std::string name;
        std::vector<PointerEvent> batch;
        std::vector<QPoint> kept;  // where each event left in the batch is, in order
        std::vector<S> keptSources;
        std::size_t keptBack = 0;  // events held for the next read
    } cases[] = {
        {"pen move and its core move",
         {event(S::pen, K::motion, 10, {300, 500}), event(S::mouse, K::motion, 10, {340, 500})},
         {{340, 500}},
         {S::pen}},
        {"mouse alone", {event(S::mouse, K::press, 10, {1, 1}, 1)}, {{1, 1}}, {S::mouse}},
        {"another time is the mouse's",
         {event(S::pen, K::motion, 10, {300, 500}), event(S::mouse, K::motion, 11, {340, 500})},
         {{300, 500}, {340, 500}},
         {S::pen, S::mouse}},
        {"another kind is the mouse's",
         {event(S::eraser, K::press, 10, {300, 500}, 1),
          event(S::mouse, K::motion, 10, {300, 500})},
         {{300, 500}, {300, 500}},
         {S::eraser, S::mouse}},
        {"one core event for one pen event",
         {event(S::pen, K::motion, 10, {1, 1}), event(S::mouse, K::motion, 10, {2, 2}),
          event(S::mouse, K::motion, 10, {3, 3})},
         {{2, 2}, {3, 3}},
         {S::pen, S::mouse}},
        // The tip pressed in the millisecond a barrel button was pressed, whose core press came
        // after a read had ended: the tip's press keeps to its own core press.
        {"a press pairs with the core press of its button",
         {event(S::mouse, K::press, 10, {400, 500}, 2), event(S::pen, K::motion, 10, {400, 500}),
          event(S::mouse, K::motion, 10, {400, 580}), event(S::pen, K::press, 10, {400, 580}, 1),
          event(S::mouse, K::press, 10, {400, 580}, 1)},
         {{400, 500}, {400, 580}, {400, 580}},
         {S::mouse, S::pen, S::pen}},
        {"a pen move the pointer did not follow takes no other's core move",
         {event(S::pen, K::motion, 10, {1, 1}), event(S::pen, K::motion, 10, {1, 1}),
          event(S::mouse, K::motion, 10, {2, 2})},
         {{1, 1}, {2, 2}},
         {S::pen, S::pen}},
        {"a read that ends between a pen's event and its core one",
         {event(S::mouse, K::motion, 9, {5, 5}), event(S::pen, K::press, 10, {1, 1}, 1)},
         {{5, 5}},
         {S::mouse},
         1},
        {"crossings after it wait with it",
         {event(S::pen, K::motion, 10, {1, 1}), event(S::mouse, K::leave, 10, {1, 1})},
         {},
         {},
         2},
        {"a finger keeps its own position",
         {event(S::touch, K::press, 10, {50, 60}), event(S::mouse, K::press, 10, {51, 61}, 1)},
         {{50, 60}},
         {S::touch}},
    };
    for (Case& c : cases) {
        const std::vector<PointerEvent> back = mergeCoreDuplicates(c.batch);
        std::vector<QPoint> kept;
        std::vector<S> sources;
        for (const PointerEvent& e : c.batch) {
            kept.push_back(e.root);
            sources.push_back(e.source);
            EXPECT_EQ(e.rootX, e.root.x()) << c.name;
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(sources, c.keptSources) << c.name;
        EXPECT_EQ(back.size(), c.keptBack) << c.name;
    }
    // What a read left waiting pairs with the core event the next one brings.
    std::vector<PointerEvent> first{event(S::pen, K::motion, 10, {1, 1})};
    std::vector<PointerEvent> next = mergeCoreDuplicates(first);
    ASSERT_EQ(next.size(), 1u);
    next.push_back(event(S::mouse, K::motion, 10, {7, 7}));
    EXPECT_TRUE(mergeCoreDuplicates(next).empty());
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].root, QPoint(7, 7));
}

}  // namespace
}  // namespace sv
