/*
 * Checks how XInput2 devices and their events become pens, erasers and touches, with no X server:
 * the tests lay out raw replies and events in byte vectors and hand them to the functions under
 * test. Coverage runs from device traits and pressure ranges, through merging a batch's core
 * pointer duplicates and reading single events, to device queries and the event masks a window
 * selects. RawEvent and QueryReply write the input bytes, while read() and with() write the
 * expected events. The `tablet` table is shared by the event and mask tests, so a change to its
 * device ids or pressure range touches both.
 */
#include "platform/x11/xi_devices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace sv {
namespace {

// The pen and eraser rows carry the same flags, so only the name tells them apart, and the
// upper-case STYLUS row needs a match that does not hang on lower case. "Pen without pressure"
// shows the reverse: a fitting name is not enough without the second flag.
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

// Readings outside the range are clamped, so 1200 of 1000 gives 1 and -5 gives 0. An axis whose
// minimum equals its maximum would divide by zero, and has to give full pressure instead. The
// exact comparisons hold because 0, 0.25 and 1 have exact binary forms.
TEST(XiDevices, PressureIsNormalisedToItsRange) {
    // The members are the valuator's number, then its minimum and maximum, so 250 here is a
    // quarter of the way.
    const PressureAxis axis{4, 0, 1000};
    EXPECT_EQ(axis.normalised(0), 0);
    EXPECT_EQ(axis.normalised(250), 0.25);
    EXPECT_EQ(axis.normalised(1000), 1);
    EXPECT_EQ(axis.normalised(1200), 1);
    EXPECT_EQ(axis.normalised(-5), 0);
    EXPECT_EQ((PressureAxis{4, 5, 5}.normalised(5)), 1);  // a range of nothing: firm
}

// Builds one event for the merge tests. Window, device, touch id and pressure keep their defaults,
// so the cases differ only in source, kind, time, position and button. The button stays 0 for
// moves, crossings and touches.
PointerEvent event(PointerEvent::Source source, PointerEvent::Kind kind, std::uint32_t time,
                   QPointF root, std::uint32_t button = 0) {
    PointerEvent e;
    e.source = source;
    e.kind = kind;
    e.time = time;
    e.root = root;
    e.button = button;
    return e;
}

// The server sends a pen's event twice, its own with its data and right after it the core
// pointer's: the core one goes, and lends the pen's its position, which the pen's own reports a
// move late. Within one millisecond a pen sends many of both.
TEST(XiDevices, CoreDuplicatesOfPenAndTouchEventsGo) {
    using S = PointerEvent::Source;
    using K = PointerEvent::Kind;
    // The cases pin which core event belongs to which pen event: same kind, same button for
    // presses, and the nearest earlier pen event of those that fit. With two pen moves at (1,1)
    // and one core move at (2,2), the second pen move takes (2,2) and the first stays where it
    // was. A core event is used up by one pen event, so a second core move in the same millisecond
    // remains the mouse's.
    struct Case {
        std::string name;
        std::vector<PointerEvent> batch;
        std::vector<QPointF> kept;  // where each event left in the batch is, in order
        // Runs parallel to `kept`. It is what shows that the event left at a core position is the
        // pen's, moved there, and not the core event itself.
        std::vector<S> keptSources;
        // An event is held only while its core event may still come: a pen's event at the end of a
        // batch, or followed by nothing but crossings. Those crossings are held too, which keeps
        // the order, so a pen move and a leave after it count 2.
        std::size_t keptBack = 0;  // events held for the next read
    } cases[] = {
        // The fractions of the pen's own position go too.
        {"pen move and its core move",
         {event(S::pen, K::motion, 10, {300.25, 500.5}),
          event(S::mouse, K::motion, 10, {340, 500})},
         {{340, 500}},
         {S::pen}},
        {"mouse alone", {event(S::mouse, K::press, 10, {1, 1}, 1)}, {{1, 1}}, {S::mouse}},
        {"another time is the mouse's",
         {event(S::pen, K::motion, 10, {300, 500}), event(S::mouse, K::motion, 12, {340, 500})},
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
        // A palm moves the pointer in the same millisecond as the pen, whose own events then say
        // the pointer was where the palm is; the finger's own core move is not sent to a window
        // that takes touches.
        {"a finger takes no pen's core move",
         {event(S::touch, K::motion, 10, {1001.5, 800.5}),
          event(S::pen, K::motion, 10, {1001.5, 800.5}), event(S::mouse, K::motion, 10, {410, 400}),
          event(S::touch, K::motion, 10, {1002.5, 800.5}),
          event(S::pen, K::motion, 10, {1002.5, 800.5}),
          event(S::mouse, K::motion, 10, {420, 400})},
         {{1001.5, 800.5}, {410, 400}, {1002.5, 800.5}, {420, 400}},
         {S::touch, S::pen, S::touch, S::pen}},
        // A pen that lands on another window than the one the pointer was over: the crossings
        // come between, and the clock ticked.
        {"a press pairs with its core press a millisecond later",
         {event(S::pen, K::press, 10, {1300.5, 400.5}, 1),
          event(S::mouse, K::leave, 10, {300, 460}), event(S::mouse, K::enter, 10, {300, 460}),
          event(S::mouse, K::press, 11, {300, 460}, 1)},
         {{300, 460}, {300, 460}, {300, 460}},
         {S::pen, S::mouse, S::mouse}},
        {"a finger's core move where it is goes",
         {event(S::touch, K::motion, 10, {1001.5, 800.5}),
          event(S::mouse, K::motion, 10, {1001, 800})},
         {{1001.5, 800.5}},
         {S::touch}},
        // The core move that brings the pointer to where a touch begins stays the pointer's,
        // and a pen's move that the pointer did not follow does not take it.
        {"the move to a touch's start is no pen's",
         {event(S::pen, K::motion, 10, {400.5, 400.5}), event(S::mouse, K::motion, 10, {1000, 800}),
          event(S::touch, K::press, 10, {1000.5, 800.5})},
         {{400.5, 400.5}, {1000, 800}, {1000.5, 800.5}},
         {S::pen, S::mouse, S::touch}},
    };
    // Not const, since the merge edits the batch in place. An event leaves the batch either as a
    // dropped duplicate or by moving to the returned vector. For the read that ends after a pen's
    // press, two events go in, the mouse move at time 9 stays, and the press comes back.
    for (Case& c : cases) {
        const std::vector<PointerEvent> back = mergeCoreDuplicates(c.batch);
        std::vector<QPointF> kept;
        std::vector<S> sources;
        // Read after the merge, so these are the surviving events with the positions they were
        // given.
        for (const PointerEvent& e : c.batch) {
            kept.push_back(e.root);
            sources.push_back(e.source);
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(sources, c.keptSources) << c.name;
        // Just the number held is compared here; the check below the loop follows a held event
        // into its next batch.
        EXPECT_EQ(back.size(), c.keptBack) << c.name;
    }
    // What a read left waiting pairs with the core event the next one brings.
    std::vector<PointerEvent> first{event(S::pen, K::motion, 10, {1, 1})};
    // The held events start the next batch, ahead of what is read later, because a core event is
    // matched to a pen event before it. Here the pen's move waits at (1,1), the core move at (7,7)
    // is added, and one pen move at (7,7) is left with nothing held.
    std::vector<PointerEvent> next = mergeCoreDuplicates(first);
    ASSERT_EQ(next.size(), 1u);
    next.push_back(event(S::mouse, K::motion, 10, {7, 7}));
    EXPECT_TRUE(mergeCoreDuplicates(next).empty());
    // Stops the test before next[0] is touched if the batch came out empty.
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].root, QPointF(7, 7));
}

// Raw XInput2 events and replies, laid out as the server sends them.

xcb_input_fp3232_t fp3232(double v) {
    // Rounds down instead of towards zero because the fraction is unsigned and counts upwards from
    // the whole part. So -0.5 becomes -1 with a fraction of 2147483648, which is half of 2^32, and
    // 4111.5 becomes 4111 with the same fraction.
    const double whole = std::floor(v);
    return {static_cast<std::int32_t>(whole),
            static_cast<std::uint32_t>((v - whole) * 4294967296.0)};
}

// Adds the bytes of `value` as they lie in memory, in the host's byte order. T has to be trivially
// copyable, and `value` must not live inside `bytes`, since growing the vector may move its
// storage.
template <class T>
void append(std::vector<std::uint8_t>& bytes, const T& value) {
    // Kept as an offset, not a pointer, for the same reason: resize may reallocate.
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

constexpr std::uint8_t xinput = 131;  // the extension's major opcode on the made-up server

// A device event: its head, the buttons held before it, and the valuators it carries.
struct RawEvent {
    // Only the type is required; the rest default to an event with no device, buttons or
    // valuators. The constructor is not explicit, which lets the cases below write an event as a
    // nested brace list. The order of the arguments matters there, with `mods` after the
    // valuators.
    RawEvent(std::uint16_t type_, std::uint16_t device_ = 0, std::uint16_t source_ = 0,
             std::uint32_t detail_ = 0, QPointF root_ = {}, std::vector<int> held_ = {},
             std::vector<std::pair<int, double>> values_ = {}, std::uint32_t mods_ = 0,
             std::uint8_t extension_ = xinput)
        : type(type_),
          device(device_),
          source(source_),
          detail(detail_),
          root(root_),
          held(std::move(held_)),
          values(std::move(values_)),
          mods(mods_),
          extension(extension_) {}

    std::uint16_t type;
    std::uint16_t device;
    // Differs from `device` when an event comes through a master: the touch cases use device 2
    // with source 13, and expect 13 in the result.
    std::uint16_t source;
    // The button number for presses and releases, the touch's id for touches, and 0 for moves.
    std::uint32_t detail;
    QPointF root;
    // Each number is a bit in a single 32-bit word, so it has to be below 32. As the server
    // reports the state before the event, a press does not list its own button and a release does.
    std::vector<int> held;                       // buttons
    // The wire format has no numbers beside the values: the nth value belongs to the nth set bit
    // of the mask. The list therefore has to ascend, or values would be read as another axis's.
    // Numbers have to be below 32 here too.
    std::vector<std::pair<int, double>> values;  // valuator number and value, by number
    std::uint32_t mods;
    std::uint8_t extension;

    // Writes the fixed head, one word of held buttons, one word of valuator mask, and then one
    // fixed-point value for each set bit. Moves, button events and touches share this layout, so
    // one head type serves them all. Head fields not set here stay zero.
    std::vector<std::uint8_t> bytes() const {
        xcb_input_button_press_event_t head{};
        // An extension event is marked as generic; its extension opcode and event type then say
        // which one it is.
        head.response_type = XCB_GE_GENERIC;
        head.extension = extension;
        head.event_type = type;
        head.deviceid = device;
        head.sourceid = source;
        head.detail = detail;
        // This time and the window below are repeated in read(), so they have to change together.
        head.time = 1000;
        head.event = 77;
        // Root positions are 16.16 fixed point: 300.25 is written as 19677184 and -0.5 as -32768.
        // Fractions such as .25, .5 and .75 survive the trip exactly.
        head.root_x = static_cast<std::int32_t>(root.x() * 65536);
        head.root_y = static_cast<std::int32_t>(root.y() * 65536);
        head.mods.effective = mods;
        // Both lengths count 32-bit words, and have to agree with the single word appended for
        // each mask below.
        head.buttons_len = 1;
        head.valuators_len = 1;
        std::uint32_t buttons = 0, valuators = 0;
        // Bit n stands for button n, with bit 0 unused: {1, 3} gives 2 + 8 = 10.
        for (int b : held)
            buttons |= 1u << b;
        // Valuators count from 0, so {0, 9} and {2, 512} set bits 0 and 2, a mask of 5.
        for (const auto& v : values)
            valuators |= 1u << v.first;
        std::vector<std::uint8_t> out;
        append(out, head);
        append(out, buttons);
        append(out, valuators);
        for (const auto& v : values)
            append(out, fp3232(v.second));
        return out;
    }
};

// Pen 11 with its pressure on valuator 2 from 0 to 2048, its eraser end 12 without pressure, and
// touchscreen 13.
const XiDevices tablet{
    {11, {XiDeviceKind::pen, "Pen stylus", {2, 0, 2048}}},
    {12, {XiDeviceKind::eraser, "Pen eraser", {}}},
    {13, {XiDeviceKind::touch, "Touchscreen", {}}},
};

// One raw event with what should be read from it. An empty `expected` means that the reader has to
// turn the event down.
struct XiEventCase {
    std::string name;
    RawEvent raw;
    // Keyed by device id. An event that carries no pressure falls back on its own device's entry.
    std::map<std::uint16_t, double> pressures;  // the pens' last
    std::optional<PointerEvent> expected;
};

// GoogleTest finds this through the argument's namespace and shows the case's name; without it a
// failure would print the struct's raw bytes.
void PrintTo(const XiEventCase& c, std::ostream* out) {
    *out << c.name;
}

// The expected event for the window and time that RawEvent::bytes writes. Buttons, modifiers,
// touch id and pressure keep PointerEvent's defaults; the default pressure is the firm one
// expected of a pen that has not reported any.
PointerEvent read(PointerEvent::Source source, PointerEvent::Kind kind, std::uint16_t device,
                  QPointF root) {
    PointerEvent e;
    e.source = source;
    e.kind = kind;
    e.device = device;
    e.root = root;
    e.window = 77;
    e.time = 1000;
    return e;
}

// Changes its own copy and returns it, so that an expected event with a few more fields can be
// written inside the list of cases.
template <class F>
PointerEvent with(PointerEvent e, F change) {
    change(e);
    return e;
}

class XiEvents : public ::testing::TestWithParam<XiEventCase> {};

TEST_P(XiEvents, ReadAsThePointerEventsTheyStandFor) {
    // Has to stay a named variable: the event pointer below points into this storage.
    const std::vector<std::uint8_t> bytes = GetParam().raw.bytes();
    const std::optional<PointerEvent> got =
        readXiEvent(reinterpret_cast<const xcb_generic_event_t*>(bytes.data()), xinput, tablet,
                    GetParam().pressures);
    // Both sides have to agree on whether there is an event at all before either optional is
    // dereferenced. When both are empty, the case has passed and the next line ends it.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (!got) return;
    const PointerEvent& want = *GetParam().expected;
    EXPECT_EQ(got->source, want.source);
    EXPECT_EQ(got->kind, want.kind);
    EXPECT_EQ(got->window, want.window);
    EXPECT_EQ(got->root, want.root);
    EXPECT_EQ(got->pixel(), want.pixel());
    EXPECT_EQ(got->button, want.button);
    // The three held flags describe the buttons before the event, as the server sends them.
    EXPECT_EQ(got->leftHeld, want.leftHeld);
    EXPECT_EQ(got->middleHeld, want.middleHeld);
    EXPECT_EQ(got->rightHeld, want.rightHeld);
    // Unlike leftHeld, this takes the event itself into account. The tip's press with nothing held
    // gives leftHeld false and tipHeld true; its release with button 1 still listed gives leftHeld
    // true and tipHeld false.
    EXPECT_EQ(got->tipHeld, want.tipHeld);
    EXPECT_EQ(got->modifiers, want.modifiers);
    EXPECT_EQ(got->time, want.time);
    EXPECT_EQ(got->device, want.device);
    EXPECT_EQ(got->touch, want.touch);
    EXPECT_DOUBLE_EQ(got->pressure, want.pressure);
}

using S = PointerEvent::Source;
using K = PointerEvent::Kind;

// In each case the raw event is followed by the last known pressures and then the expected event.
// In "first seen without the pressure" the only entry is for device 12, so pen 11 finds none and
// comes out firm. The last five cases expect nothing, each for its own reason: an unknown device,
// a touchscreen's motion, a touch whose source is a pen, a crossing, and a foreign opcode.
INSTANTIATE_TEST_SUITE_P(
    XiDevices, XiEvents,
    ::testing::Values(
        XiEventCase{"a pen's move with its pressure and fractions",
                    {XCB_INPUT_MOTION, 11, 11, 0, {300.25, 500.75}, {1}, {{0, 9}, {2, 512}}},
                    {},
                    with(read(S::pen, K::motion, 11, {300.25, 500.75}),
                         [](PointerEvent& e) {
                             // Button 1 in the held list sets both flags. Valuator 2 is the pen's
                             // pressure axis, and 512 of 2048 gives 0.25, while the 9 on valuator
                             // 0 has no effect.
                             e.leftHeld = e.tipHeld = true;
                             e.pressure = 0.25;
                         })},
        XiEventCase{
            "a move without the pressure keeps the last",
            {XCB_INPUT_MOTION, 11, 11, 0, {10, 20}, {}, {{0, 9}}},
            {{11, 0.5}},
            with(read(S::pen, K::motion, 11, {10, 20}), [](PointerEvent& e) { e.pressure = 0.5; })},
        XiEventCase{"a pen first seen without the pressure is firm",
                    {XCB_INPUT_MOTION, 11, 11, 0, {10, 20}},
                    {{12, 0.5}},
                    read(S::pen, K::motion, 11, {10, 20})},
        XiEventCase{"the tip's press holds it and names its button",
                    {XCB_INPUT_BUTTON_PRESS, 11, 11, 1, {10, 20}, {}, {{2, 2048}}, 0x5},
                    {},
                    with(read(S::pen, K::press, 11, {10, 20}),
                         [](PointerEvent& e) {
                             // The pressure is not changed here because 2048 of 2048 is 1, the
                             // default.
                             e.button = 1;
                             e.tipHeld = true;
                             e.modifiers = 0x5;
                         })},
        XiEventCase{"the tip's release lifts it",
                    {XCB_INPUT_BUTTON_RELEASE, 12, 12, 1, {10, 20}, {1, 3}},
                    {{12, 0.75}},
                    with(read(S::eraser, K::release, 12, {10, 20}),
                         [](PointerEvent& e) {
                             // Buttons 1 and 3 were down before the release, so left and right
                             // read as held although the tip is up. The eraser has no pressure
                             // axis in `tablet`, so 0.75 comes from the last known pressures.
                             e.button = 1;
                             e.leftHeld = e.rightHeld = true;
                             e.pressure = 0.75;
                         })},
        XiEventCase{"a barrel button's press leaves the tip as it was",
                    {XCB_INPUT_BUTTON_PRESS, 11, 11, 2, {10, 20}, {1}},
                    {},
                    with(read(S::pen, K::press, 11, {10, 20}),
                         [](PointerEvent& e) {
                             // The button comes from the event's detail, and the tip stays down
                             // because button 1 is in the held list.
                             e.button = 2;
                             e.leftHeld = e.tipHeld = true;
                         })},
        XiEventCase{"a pen's position below zero lies in the pixel below it",
                    {XCB_INPUT_MOTION, 11, 11, 0, {-0.5, 3.5}},
                    {},
                    read(S::pen, K::motion, 11, {-0.5, 3.5})},
        // Touches come through the master pointer; their source is the touchscreen.
        XiEventCase{
            "a finger's touch begins as a press",
            {XCB_INPUT_TOUCH_BEGIN, 2, 13, 42, {50.5, 60}},
            {},
            with(read(S::touch, K::press, 13, {50.5, 60}), [](PointerEvent& e) { e.touch = 42; })},
        XiEventCase{
            "and moves as motion",
            {XCB_INPUT_TOUCH_UPDATE, 2, 13, 42, {51, 60}},
            {},
            with(read(S::touch, K::motion, 13, {51, 60}), [](PointerEvent& e) { e.touch = 42; })},
        XiEventCase{
            "and ends as a release",
            {XCB_INPUT_TOUCH_END, 2, 13, 42, {52, 60}},
            {},
            with(read(S::touch, K::release, 13, {52, 60}), [](PointerEvent& e) { e.touch = 42; })},
        XiEventCase{"a device we do not read", {XCB_INPUT_MOTION, 5, 5, 0, {1, 1}}, {}, {}},
        XiEventCase{"a touchscreen's pointer events are the core pointer's",
                    {XCB_INPUT_MOTION, 13, 13, 0, {1, 1}},
                    {},
                    {}},
        XiEventCase{"a touch from a pen", {XCB_INPUT_TOUCH_BEGIN, 2, 11, 1, {1, 1}}, {}, {}},
        XiEventCase{"a crossing", {XCB_INPUT_ENTER, 11, 11, 0, {1, 1}}, {}, {}},
        XiEventCase{"another extension's event",
                    {XCB_INPUT_MOTION, 11, 11, 0, {1, 1}, {}, {}, 0, xinput + 1},
                    {},
                    {}}));

// Covers both types that make the device table stale, a change in the hierarchy and a change in
// one device, and two ordinary input events that do not.
TEST(XiDevices, OnlyDeviceChangesAskForTheDevicesAgain) {
    for (const auto& [type, changed] :
         std::vector<std::pair<std::uint16_t, bool>>{{XCB_INPUT_HIERARCHY, true},
                                                     {XCB_INPUT_DEVICE_CHANGED, true},
                                                     {XCB_INPUT_MOTION, false},
                                                     {XCB_INPUT_TOUCH_BEGIN, false}}) {
        // The bytes have a button event's layout whatever the type, so the answer can rest on
        // nothing beyond the generic event's head.
        const std::vector<std::uint8_t> bytes = RawEvent{type}.bytes();
        EXPECT_EQ(xiDevicesChanged(reinterpret_cast<const xcb_generic_event_t*>(bytes.data())),
                  changed)
            << type;
    }
    // A core event has no extension event type; what lies in that place means something else, so
    // its response type has to rule it out.
    xcb_generic_event_t core{};
    core.response_type = XCB_MOTION_NOTIFY;
    EXPECT_FALSE(xiDevicesChanged(&core));
}

// An XIQueryDevice reply: the devices, each with its name and its classes.
class QueryReply {
public:
    // Appends one device record: the fixed info, the name padded to a word, then the classes back
    // to back. The class vectors come from valuator() and touches(). It returns the builder, so
    // calls can be chained, and devices appear in the order of the calls.
    QueryReply& device(std::uint16_t id, std::uint16_t type, const std::string& name,
                       std::vector<std::vector<std::uint8_t>> classes) {
        xcb_input_xi_device_info_t info{};
        info.deviceid = id;
        info.type = type;
        info.num_classes = static_cast<std::uint16_t>(classes.size());
        // The name's true length, without the padding added below.
        info.name_len = static_cast<std::uint16_t>(name.size());
        info.enabled = 1;
        append(devices_, info);
        devices_.insert(devices_.end(), name.begin(), name.end());
        // Rounds up to a multiple of four with zero bytes, so the 17 letters of "Tablet Pen
        // stylus" take 20. Rounding the whole buffer is enough because everything before the name
        // already fills whole words. Without it, the classes would start at the wrong offset.
        devices_.resize((devices_.size() + 3) / 4 * 4, 0);
        for (const auto& c : classes)
            devices_.insert(devices_.end(), c.begin(), c.end());
        ++count_;
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        xcb_input_xi_query_device_reply_t head{};
        head.response_type = 1;  // a reply
        // Counts the four-byte units after the fixed reply head, not bytes, which is exact because
        // device() leaves only whole words.
        head.length = static_cast<std::uint32_t>(devices_.size() / 4);
        head.num_infos = count_;
        std::vector<std::uint8_t> out;
        append(out, head);
        out.insert(out.end(), devices_.begin(), devices_.end());
        return out;
    }

private:
    std::vector<std::uint8_t> devices_;
    std::uint16_t count_ = 0;
};

// Made-up atoms for the X, Y and pressure axes, in that order. The cases label their valuators
// from here, so an axis is recognised by a matching atom, and 999 matches none.
const XiAxisLabels labels{101, 102, 103};

std::vector<std::uint8_t> valuator(std::uint16_t number, xcb_atom_t label, double min, double max,
                                   bool absolute = true) {
    xcb_input_valuator_class_t v{};
    v.type = XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR;
    // In four-byte words; it is what leads from one class to the next in the reply.
    v.len = sizeof v / 4;
    v.number = number;
    v.label = label;
    v.min = fp3232(min);
    v.max = fp3232(max);
    v.mode = absolute ? XCB_INPUT_VALUATOR_MODE_ABSOLUTE : XCB_INPUT_VALUATOR_MODE_RELATIVE;
    std::vector<std::uint8_t> out;
    append(out, v);
    return out;
}

// A direct touch class belongs to a touchscreen, where the finger lies on the picture; a dependent
// one belongs to a touchpad and must not make a touch device.
std::vector<std::uint8_t> touches(bool direct) {
    xcb_input_touch_class_t t{};
    t.type = XCB_INPUT_DEVICE_CLASS_TYPE_TOUCH;
    t.len = sizeof t / 4;
    t.mode = direct ? XCB_INPUT_TOUCH_MODE_DIRECT : XCB_INPUT_TOUCH_MODE_DEPENDENT;
    t.num_touches = 10;
    std::vector<std::uint8_t> out;
    append(out, t);
    return out;
}

struct DevicesCase {
    std::string name;
    QueryReply reply;
    // The complete expected result: a device that should have been left out fails the comparison
    // just as a missing one does.
    std::map<std::uint16_t, XiDeviceKind> kinds;
};

void PrintTo(const DevicesCase& c, std::ostream* out) {
    *out << c.name;
}

class XiDeviceQuery : public ::testing::TestWithParam<DevicesCase> {};

TEST_P(XiDeviceQuery, FindsThePensAndTouchscreens) {
    const std::vector<std::uint8_t> bytes = GetParam().reply.bytes();
    const XiDevices devices = readXiDevices(
        *reinterpret_cast<const xcb_input_xi_query_device_reply_t*>(bytes.data()), labels);
    // Reduces the table to id and kind; the name and the pressure axis have a test of their own
    // below.
    std::map<std::uint16_t, XiDeviceKind> kinds;
    for (const auto& [id, d] : devices)
        kinds[id] = d.kind;
    EXPECT_EQ(kinds, GetParam().kinds);
}

// A function, so that each device gets its own fresh list of absolute X, Y and pressure axes. The
// vector's element type is deduced from the three vectors inside; with just one in the braces, it
// would deduce a copy of that vector instead.
const auto penAxes = [] {
    return std::vector{valuator(0, labels.absX, 0, 30000), valuator(1, labels.absY, 0, 20000),
                       valuator(2, labels.absPressure, 0, 2048)};
};

// Each refused device fails on one point and fits otherwise. The master and the keyboard have pen
// names and full axes but the wrong device type; "Relative pen" has only its X axis relative;
// "Unlabelled pen" has only its Y axis under an unknown atom. The touchpad differs from the
// touchscreen in its touch mode.
INSTANTIATE_TEST_SUITE_P(
    XiDevices, XiDeviceQuery,
    ::testing::Values(
        DevicesCase{
            "a tablet's pen and eraser, attached or floating",
            QueryReply()
                .device(9, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Tablet Pen stylus", penAxes())
                .device(10, XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE, "Tablet Pen eraser", penAxes()),
            {{9, XiDeviceKind::pen}, {10, XiDeviceKind::eraser}}},
        DevicesCase{
            "the master pointer and keyboards are no pens",
            QueryReply()
                .device(2, XCB_INPUT_DEVICE_TYPE_MASTER_POINTER, "Virtual core pen", penAxes())
                .device(8, XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD, "Pen keys", penAxes()),
            {}},
        DevicesCase{
            "a relative or unlabelled axis makes no pen",
            QueryReply()
                .device(9, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Relative pen",
                        {valuator(0, labels.absX, 0, 1, false), valuator(1, labels.absY, 0, 1),
                         valuator(2, labels.absPressure, 0, 1)})
                .device(10, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Unlabelled pen",
                        {valuator(0, labels.absX, 0, 1), valuator(1, 999, 0, 1),
                         valuator(2, labels.absPressure, 0, 1)}),
            {}},
        DevicesCase{"a touchscreen, and a touchpad that is none",
                    QueryReply()
                        .device(13, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Touchscreen",
                                {valuator(0, labels.absX, 0, 4096), touches(true)})
                        .device(14, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Touchpad",
                                {valuator(0, labels.absX, 0, 4096), touches(false)}),
                    {{13, XiDeviceKind::touch}}}));

// Uses valuator 3, a minimum above zero and a maximum with a fraction, so that an assumed number,
// a minimum taken as 0 or a dropped fraction would each show.
TEST(XiDevices, APensPressureAxisIsItsOwn) {
    const std::vector<std::uint8_t> bytes =
        QueryReply()
            .device(9, XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER, "Tablet Pen stylus",
                    {valuator(0, labels.absX, 0, 30000), valuator(1, labels.absY, 0, 20000),
                     valuator(3, labels.absPressure, 16, 4111.5)})
            .bytes();
    const XiDevices devices = readXiDevices(
        *reinterpret_cast<const xcb_input_xi_query_device_reply_t*>(bytes.data()), labels);
    // Ends the test here if the pen was not found, since at() would throw.
    ASSERT_EQ(devices.count(9), 1u);
    const XiDevice& pen = devices.at(9);
    EXPECT_EQ(pen.name, "Tablet Pen stylus");
    EXPECT_EQ(pen.pressure.number, 3);
    EXPECT_EQ(pen.pressure.min, 16);
    EXPECT_EQ(pen.pressure.max, 4111.5);
    // Without the label on the server, no valuator is a pressure.
    const XiDevices unlabelled =
        readXiDevices(*reinterpret_cast<const xcb_input_xi_query_device_reply_t*>(bytes.data()),
                      {labels.absX, labels.absY, XCB_NONE});
    // The same device with no pressure axis is not a pen, and as it is the only device, the table
    // is empty.
    EXPECT_TRUE(unlabelled.empty());
}

// A window takes the touches of every touchscreen through the master pointer, and the pointer
// events of each pen's own device; the mouse stays with the core events.
TEST(XiDevices, WindowsSelectTouchesAndEachPensOwnEvents) {
    // Builds the two words expected for one device: its id with the mask's length, then a bit for
    // each event type. Press, release and motion are types 4, 5 and 6, so a pen's bits are 16 + 32
    // + 64 = 112.
    const auto mask = [](std::uint16_t device, std::vector<int> types) {
        std::uint32_t bits = 0;
        for (int t : types)
            bits |= 1u << t;
        // The 1 is the mask's length in 32-bit words, enough for types up to 31.
        xcb_input_event_mask_t head{device, 1};
        std::uint32_t word;
        // The head is two 16-bit fields filling one word. Copying its bytes gives the same word on
        // either byte order, where shifting the id and length together would suit only one.
        std::memcpy(&word, &head, sizeof word);
        return std::vector<std::uint32_t>{word, bits};
    };
    const std::vector<std::uint32_t> touch =
        mask(XCB_INPUT_DEVICE_ALL_MASTER,
             {XCB_INPUT_TOUCH_BEGIN, XCB_INPUT_TOUCH_UPDATE, XCB_INPUT_TOUCH_END});
    const std::vector<int> pen{XCB_INPUT_BUTTON_PRESS, XCB_INPUT_BUTTON_RELEASE, XCB_INPUT_MOTION};
    std::vector<std::uint32_t> expected = touch;
    // Whole vectors are compared, so order counts: touches first, then pens by ascending id.
    // Touchscreen 13 gets no mask of its own.
    for (const std::uint16_t id : {std::uint16_t{11}, std::uint16_t{12}}) {
        const std::vector<std::uint32_t> m = mask(id, pen);
        expected.insert(expected.end(), m.begin(), m.end());
    }
    EXPECT_EQ(xiEventMasks(tablet), expected);
    // Touches are selected even with no devices known, so that mask does not depend on a
    // touchscreen being in the table.
    EXPECT_EQ(xiEventMasks({}), touch);
}

}  // namespace
}  // namespace sv
