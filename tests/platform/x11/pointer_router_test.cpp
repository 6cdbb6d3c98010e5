/*
 * Feeds sequences of mouse and pen events to a PointerRouter and checks which of two input windows
 * each one is delivered to. The router works with a PointerTrail, which remembers where the
 * pointer was, and it keeps the window that holds the current gesture, so the order of the steps
 * and their rising times matter. Mouse steps go through route() and pen steps through routePen().
 * Both tables run one event at a time and check its result before sending the next.
 */
#include "platform/x11/pointer_router.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sv {
namespace {

using Kind = PointerEvent::Kind;
using Out = MouseDelivery::Kind;

// Two input windows side by side: 1 over [0,100) and 2 over [100,200).
const std::vector<RoutedWindow> windows{{1, QRect(0, 0, 100, 100)}, {2, QRect(100, 0, 100, 100)}};

// One mouse event and the delivery it should cause. The constructor lets a row stop early:
// {Kind::motion, 1, {10, 10}} means no button, left not held and nothing delivered.
struct Step {
    Step(Kind k, std::uint32_t w, QPoint r, std::uint32_t b = 0, bool held = false,
         std::optional<MouseDelivery> e = std::nullopt)
        : kind(k), window(w), root(r), button(b), leftHeld(held), expected(e) {}
    Kind kind;
    std::uint32_t window;  // the input window that reported it
    QPoint root;
    std::uint32_t button;  // of a press or release
    bool leftHeld;         // before the event
    // An empty value is a check too: route() must then return nothing.
    std::optional<MouseDelivery> expected;
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Builds the delivery a step expects. The local position counts from the window's top left corner,
// so (150, 10) on the root is (50, 10) in window 2, and during a drag it may lie outside the
// window. The buttons in `after` are those held once the event has happened. The final 0 fills a
// field that the test does not compare.
MouseDelivery to(Out kind, std::uint32_t window, QPoint local, Qt::MouseButton button,
                 Qt::MouseButtons after) {
    return {kind, window, local, button, after, 0};
}

class Routing : public ::testing::TestWithParam<Case> {};

TEST_P(Routing, DeliversWhereTheServersGrabWould) {
    // Each case gets its own trail and router, so no gesture or last position carries over. The
    // router is built on the trail, so the trail is declared first and outlives it.
    PointerTrail trail;
    PointerRouter router(trail);
    std::uint32_t time = 100;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& s = GetParam().steps[i];
        PointerEvent e;
        e.kind = s.kind;
        e.window = s.window;
        e.root = s.root;
        e.button = s.button;
        e.leftHeld = s.leftHeld;
        // The first step gets 101 and each later one is newer, so none reads as a late report that
        // the trail would leave out.
        e.time = ++time;
        const std::optional<MouseDelivery> got = router.route(e, windows);
        // A mismatch has to stop the test here, since the checks below dereference both optionals.
        ASSERT_EQ(got.has_value(), s.expected.has_value()) << "step " << i;
        if (!got) continue;
        EXPECT_EQ(got->kind, s.expected->kind) << "step " << i;
        EXPECT_EQ(got->window, s.expected->window) << "step " << i;
        EXPECT_EQ(got->local, s.expected->local) << "step " << i;
        EXPECT_EQ(got->button, s.expected->button) << "step " << i;
        EXPECT_EQ(got->buttons, s.expected->buttons) << "step " << i;
    }
}

const Qt::MouseButtons none = Qt::NoButton;

// In AMovedPressGoesToTheWindowWhereThePointerWas the last motion was at (150, 20), so a press
// that window 1 reports at (0, 0) goes to window 2 at x 150 - 100 = 50. The gesture then belongs
// to window 2, and a motion at root x 10 arrives there as 10 - 100 = -90. In
// AMotionWithoutTheButtonEndsAMovedGesture a motion with left not held ends that gesture, so the
// next press goes to window 1.
INSTANTIATE_TEST_SUITE_P(
    PointerRouter, Routing,
    ::testing::Values(
        Case{"ADragStaysWithThePressedWindowWhenItLeavesIt",
             {{Kind::motion, 1, {10, 10}},
              {Kind::press,
               1,
               {10, 10},
               1,
               false,
               to(Out::press, 1, {10, 10}, Qt::LeftButton, Qt::LeftButton)},
              {Kind::motion,
               1,
               {150, 10},
               0,
               true,
               to(Out::move, 1, {150, 10}, Qt::NoButton, Qt::LeftButton)},
              {Kind::release,
               1,
               {150, 10},
               1,
               true,
               to(Out::release, 1, {150, 10}, Qt::LeftButton, none)},
              {Kind::motion, 1, {160, 10}}}},
        Case{"APressGoesToTheWindowUnderThePointerWhicheverReportedIt",
             {{Kind::motion, 2, {150, 10}},
              {Kind::press,
               1,
               {150, 10},
               1,
               false,
               to(Out::press, 2, {50, 10}, Qt::LeftButton, Qt::LeftButton)}}},
        Case{"CrossingsAndMovesWithNoButtonDeliverNothing",
             {{Kind::enter, 1, {5, 5}}, {Kind::motion, 1, {6, 6}}, {Kind::leave, 1, {6, 6}}}},
        Case{"APressReportedAwayFromTheLastMotionGoesWhereThePointerWas",
             {{Kind::motion, 1, {20, 20}},
              {Kind::press,
               1,
               {0, 0},
               1,
               false,
               to(Out::press, 1, {20, 20}, Qt::LeftButton, Qt::LeftButton)},
              {Kind::release,
               1,
               {0, 0},
               1,
               true,
               to(Out::release, 1, {20, 20}, Qt::LeftButton, none)}}},
        Case{"AMovedPressGoesToTheWindowWhereThePointerWas",
             {{Kind::motion, 2, {150, 20}},
              {Kind::press,
               1,
               {0, 0},
               1,
               false,
               to(Out::press, 2, {50, 20}, Qt::LeftButton, Qt::LeftButton)},
              {Kind::motion,
               1,
               {10, 20},
               0,
               true,
               to(Out::move, 2, {-90, 20}, Qt::NoButton, Qt::LeftButton)}}},
        Case{"AMotionWithoutTheButtonEndsAMovedGesture",
             {{Kind::motion, 2, {150, 20}},
              {Kind::press,
               1,
               {0, 0},
               1,
               false,
               to(Out::press, 2, {50, 20}, Qt::LeftButton, Qt::LeftButton)},
              {Kind::motion, 1, {30, 30}},
              {Kind::press,
               1,
               {30, 30},
               1,
               false,
               to(Out::press, 1, {30, 30}, Qt::LeftButton, Qt::LeftButton)}}},
        Case{"TheWheelDeliversNothing",
             {{Kind::motion, 1, {10, 10}}, {Kind::press, 1, {10, 10}, 4}}}));

// Builds a mouse event for the tests that call the router directly. It does not set leftHeld,
// which keeps PointerEvent's default.
PointerEvent mouse(Kind kind, std::uint32_t window, QPoint root, std::uint32_t button,
                   std::uint32_t time) {
    PointerEvent e;
    e.kind = kind;
    e.window = window;
    e.root = root;
    e.button = button;
    e.time = time;
    return e;
}

// A pen moves the pointer too: a click of the mouse where the pen left the pointer stays there,
// instead of going back to where the mouse last moved.
TEST(PointerRouter, AMousePressWhereAPenLeftThePointerStaysThere) {
    PointerTrail trail;
    PointerRouter router(trail);
    router.route(mouse(Kind::motion, 1, {20, 20}, 0, 100), windows);
    // Newer than the motion at 100, so (70, 30) is the latest known place when the press comes at
    // 102.
    router.penMoved({70, 30}, 101);
    const std::optional<MouseDelivery> got =
        router.route(mouse(Kind::press, 1, {70, 30}, 1, 102), windows);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->local, QPoint(70, 30));
}

TEST(PointerRouter, AWindowThatGoesEndsTheGestureOnIt) {
    PointerTrail trail;
    PointerRouter router(trail);
    // No motion came before, so the press keeps its reported place, which lies in window 2.
    ASSERT_TRUE(router.route(mouse(Kind::press, 2, {150, 10}, 1, 1), windows));
    EXPECT_EQ(router.held(), 2u);
    // Forgetting a window that holds no gesture changes nothing; forgetting the holder brings
    // held() to 0, which stands for no window.
    router.forget(1);
    EXPECT_EQ(router.held(), 2u);
    router.forget(2);
    EXPECT_EQ(router.held(), 0u);
}

// A pen's events, as the server sends them: to the window under where the pointer was before
// them, which need not be the one the pen touches. Each step's window is the input window the
// server named; `to` where it goes, 0 for nowhere, and `endOn` the window told first that the
// tip lifted.
struct PenStep {
    Kind kind;
    std::uint32_t window;
    QPoint root;
    bool tipHeld;  // before the event
    std::uint32_t to;
    // Stays 0 when no stroke has to be ended first, which holds for all rows but the one whose
    // release never arrives.
    std::uint32_t endOn = 0;
};

struct PenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::vector<PenStep> steps;
};

void PrintTo(const PenCase& c, std::ostream* out) {
    *out << c.name;
}

class PenRouting : public ::testing::TestWithParam<PenCase> {};

TEST_P(PenRouting, AStrokeStaysWithTheWindowThePenTouched) {
    PointerTrail trail;
    PointerRouter router(trail);
    std::uint32_t time = 100;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const PenStep& s = GetParam().steps[i];
        PointerEvent e;
        e.source = PointerEvent::Source::pen;
        e.kind = s.kind;
        e.window = s.window;
        e.root = s.root;
        // Every kind but motion gets button 1, the enter step included, and that step still
        // expects no delivery.
        e.button = s.kind == Kind::motion ? 0 : 1;
        e.leftHeld = s.tipHeld;
        e.time = ++time;
        const std::optional<PenDelivery> got = router.routePen(e, windows);
        // No delivery reads as 0 in both checks. The input windows are numbered 1 and 2, so 0
        // cannot be mistaken for one of them.
        EXPECT_EQ(got ? got->window : 0u, s.to) << "step " << i;
        EXPECT_EQ(got ? got->endOn : 0u, s.endOn) << "step " << i;
    }
}

// In AReleaseNeverSeenEndsTheStrokeOnTheNextEvent the motion at (150, 50) comes with the tip up
// while window 1 still has the stroke, so it goes to window 2 with endOn 1. The press after it
// expects endOn 0, because a stroke is ended once. In OutsideEveryWindowItGoesToTheOneNamed x 250
// is past both windows, which stop at 200, so the hover goes to window 2 because the event names
// it.
INSTANTIATE_TEST_SUITE_P(
    PointerRouter, PenRouting,
    ::testing::Values(
        PenCase{"ADragAcrossTheEdgeStaysWithThePressedWindow",
                {{Kind::press, 1, {50, 50}, false, 1},
                 {Kind::motion, 1, {150, 50}, true, 1},
                 {Kind::release, 1, {160, 50}, true, 1},
                 {Kind::motion, 1, {160, 50}, false, 2}}},
        // The stroke before ended over window 2, and the pen lands on 1 without hovering.
        PenCase{"APressGoesWhereThePenIsNotWhereThePointerWas",
                {{Kind::press, 2, {30, 50}, false, 1},
                 {Kind::motion, 2, {40, 50}, true, 1},
                 {Kind::motion, 2, {150, 50}, true, 1},
                 {Kind::release, 2, {160, 50}, true, 1}}},
        PenCase{"AReleaseNamedForAnotherWindowEndsTheStrokeWhereItBegan",
                {{Kind::press, 1, {50, 50}, false, 1},
                 {Kind::motion, 2, {150, 50}, true, 1},
                 {Kind::release, 2, {150, 50}, true, 1}}},
        // A grab took the pen before its release: its next event ends the stroke first.
        PenCase{"AReleaseNeverSeenEndsTheStrokeOnTheNextEvent",
                {{Kind::press, 1, {50, 50}, false, 1},
                 {Kind::motion, 1, {150, 50}, false, 2, 1},
                 {Kind::press, 2, {150, 50}, false, 2}}},
        PenCase{"HoverGoesToTheWindowUnderThePen",
                {{Kind::motion, 1, {150, 50}, false, 2}, {Kind::motion, 2, {50, 50}, false, 1}}},
        PenCase{"OutsideEveryWindowItGoesToTheOneNamed",
                {{Kind::motion, 2, {250, 50}, false, 2}, {Kind::enter, 2, {250, 50}, false, 0}}}),
    [](const ::testing::TestParamInfo<PenCase>& p) { return p.param.name; });

}  // namespace
}  // namespace sv
