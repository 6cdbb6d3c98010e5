#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>

namespace sv {

// Where the pointer really is when a button goes down, from the pointer events of our windows
// and the server's times.
//
// XWayland does not always report a press where the compositor's pointer is. Under some
// compositors it moves its own pointer at a press, with a leave and an enter (at a window's
// corner) at one time, the press's or, on a busy machine, a few milliseconds before it, or
// between two motions without a motion event, and reports the press and its release at that
// made-up place; the next motion is right again. A real pointer does not move without a motion
// event, and one that crosses into our windows sends one there, so a press that disagrees with
// the last motion happened where that motion was, unless the pointer has left our windows and
// come back since.
//
// The reports may come on more than one connection, out of order between them: one older than
// the latest taken is left out.
class PointerTrail {
public:
    // Root coordinates; times in the server's milliseconds.
    void moved(QPoint root, std::uint32_t time);
    void left(std::uint32_t time);
    void entered(std::uint32_t time);
    // Where a press reported at `root` at `time` happened, when somewhere else.
    std::optional<QPoint> pressedAt(QPoint root, std::uint32_t time) const;

    // Whether the server may report a press away from the pointer: XWayland does, Xorg never. A
    // server that never does gets every press taken where it says, as the trail, pieced together
    // from two connections, can fall behind on a busy machine.
    void setPressesMayBeMisplaced(bool may) { misplaces_ = may; }

private:
    // Takes the time of a report; false for one older than the latest.
    bool inOrder(std::uint32_t time);

    bool misplaces_ = true;
    std::optional<std::uint32_t> latest_;
    std::optional<QPoint> last_;  // the last motion
    // Crossings since the last motion.
    std::optional<std::uint32_t> leftAt_, enteredAt_;
};

// A gesture whose press happened elsewhere than reported (see PointerTrail): the press and the
// rest of the gesture go to `window`, at `still` until the pointer moves.
struct MovedGesture {
    std::uint32_t window = 0;
    QPoint origin;                // the window's, in root coordinates, where the user needs it
    std::optional<QPoint> still;  // where it is until the pointer moves
    std::uint32_t button = 0;     // the button pressed: 1 left, 2 middle, 3 right, …

    // Where an event reported at `root` goes.
    QPoint at(QPoint root) const { return still.value_or(root); }
};

}  // namespace sv
