#pragma once

#include <xcb/xcb.h>

#include <QPoint>
#include <QPointF>
#include <cmath>
#include <cstdint>

namespace sv {

// What the pointer did over one of our input windows.
struct PointerEvent {
    enum class Kind { press, release, motion, enter, leave };
    Kind kind = Kind::motion;
    std::uint32_t window = 0;
    // Root coordinates in device pixels: whole for the core pointer, with their fractions for a
    // pen or a finger.
    QPointF root;
    std::uint32_t button = 0;  // of a press or release: 1 left, 2 middle, 3 right, …
    bool leftHeld = false;     // before the event
    bool middleHeld = false;
    bool rightHeld = false;
    std::uint16_t modifiers = 0;  // core modifier mask
    std::uint32_t time = 0;       // the server's milliseconds

    // What made it: the mouse (and whatever else the core pointer stands for), or a pen, its
    // eraser end or a finger, read through XInput2 with their data. A finger's touch begins as
    // a press, moves as motion and ends as a release.
    enum class Source { mouse, pen, eraser, touch };
    Source source = Source::mouse;
    std::uint16_t device = 0;  // the XInput2 device of a pen or finger
    double pressure = 1;       // 0 to 1
    std::uint32_t touch = 0;   // the finger's touch id
    bool tipHeld = false;      // a pen's tip touches the screen, after the event

    // The pixel the position lies in.
    QPoint pixel() const {
        return {static_cast<int>(std::floor(root.x())), static_cast<int>(std::floor(root.y()))};
    }
};

// Reads a core pointer event (press, release, motion, crossing); false for any other event.
bool readCorePointerEvent(const xcb_generic_event_t* e, PointerEvent& out);

}  // namespace sv
