#include "platform/x11/pointer_trail.h"

#include "platform/x11/server_time.h"

namespace sv {

bool PointerTrail::inOrder(std::uint32_t time) {
    if (latest_ && serverTimeBefore(time, *latest_)) return false;
    latest_ = time;
    return true;
}

void PointerTrail::moved(QPoint root, std::uint32_t time) {
    if (!inOrder(time)) return;
    last_ = root;
    leftAt_.reset();
    enteredAt_.reset();
}

void PointerTrail::left(std::uint32_t time) {
    if (!inOrder(time)) return;
    leftAt_ = time;
    enteredAt_.reset();
}

void PointerTrail::entered(std::uint32_t time) {
    if (!inOrder(time)) return;
    enteredAt_ = time;
}

std::optional<QPoint> PointerTrail::pressedAt(QPoint root, std::uint32_t time) const {
    if (!misplaces_ || !last_ || *last_ == root) return std::nullopt;
    // No crossing since the last motion: the pointer is still there.
    if (!leftAt_ && !enteredAt_) return last_;
    // A leave and an enter at one time, no later than the press and with no motion after them,
    // came with it: the pointer went nowhere. XWayland stamps the press when it gets to it, which
    // on a busy machine is some milliseconds after the crossing it made up for it.
    if (leftAt_ && leftAt_ == enteredAt_ && !serverTimeBefore(time, *enteredAt_)) return last_;
    // It left our windows and came back elsewhere.
    return std::nullopt;
}

}  // namespace sv
