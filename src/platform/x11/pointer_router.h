#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/x11/pointer_event.h"
#include "platform/x11/pointer_trail.h"

namespace sv {

// An input window and the area it covers, in root coordinates (device pixels).
struct RoutedWindow {
    std::uint32_t window = 0;
    QRect area;
};

// Whether a button is held over an input window now, and where the window it covers lies (root
// coordinates, device pixels).
struct InputHold {
    bool held = false;
    QPoint origin;
};

// A mouse event for the receiver of an input window.
struct MouseDelivery {
    enum class Kind { press, release, move };
    Kind kind = Kind::move;
    std::uint32_t window = 0;  // the input window
    QPoint local;              // device pixels from the window's origin
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons;     // held after the event
    std::uint16_t modifiers = 0;  // core modifier mask
};

// Where a pen's event goes: to `window`, after a release of the tip at the event's place for
// `endOn`, when not 0 (the canvas there began a stroke whose release went elsewhere).
struct PenDelivery {
    std::uint32_t window = 0;
    std::uint32_t endOn = 0;
};

// Where the pointer events of input windows go, as the server's own grab would send them: the
// input window under the pointer takes a press, and the rest of the gesture goes where the press
// went. A press reported away from where the pointer was (see PointerTrail) goes, with its
// gesture, where the pointer was. Crossings and moves with no button held only keep the
// pointer's trail: the receivers track no hover.
class PointerRouter {
public:
    explicit PointerRouter(PointerTrail& trail) : trail_(trail) {}

    // What `e`, read on input window `e.window`, delivers; `windows` are every input window, the
    // first that covers a point taking it.
    std::optional<MouseDelivery> route(const PointerEvent& e,
                                       const std::vector<RoutedWindow>& windows);

    // Where a pen's event goes, by the same rule as the mouse's: the input window under the pen
    // takes a press, and the rest of the gesture goes where the press went, up to the release
    // that lifts the last button. The server sends a pen's own events to the window under where
    // the pointer was before them, which for a pen that lands without hovering first (or after
    // a finger moved the pointer) is another input window than the one the pen touches.
    std::optional<PenDelivery> routePen(const PointerEvent& e,
                                        const std::vector<RoutedWindow>& windows);

    // A pen moved the pointer, as its own event tells (the core event that the move also made
    // goes with the pen's): the trail follows it, so that a press of the mouse that comes next
    // is not taken back to where the mouse last moved.
    void penMoved(QPoint root, std::uint32_t time) { trail_.moved(root, time); }

    // The input window of the gesture under way, or 0.
    std::uint32_t held() const { return held_; }
    // An input window went: a gesture on it ends.
    void forget(std::uint32_t window);
    // Every input window went.
    void forgetAll();

private:
    PointerTrail& trail_;
    std::optional<MovedGesture> gesture_;  // a gesture under way whose press was moved
    std::uint32_t held_ = 0;
    std::uint32_t penHeld_ = 0;  // the input window of a pen's gesture under way, or 0
};

// The buttons an event says were held before it.
Qt::MouseButtons buttonsHeld(const PointerEvent& e);
// The button of a press or release: X numbers them 1 left, 2 middle, 3 right, 4–7 the wheel.
Qt::MouseButton buttonOf(std::uint32_t detail);

}  // namespace sv
