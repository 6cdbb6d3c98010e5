#include "platform/pointer_trail.h"

namespace sv {

void PointerTrail::moved(QPoint root) {
    last_ = root;
    leftAt_.reset();
    enteredAt_.reset();
}

void PointerTrail::left(std::uint32_t time) {
    leftAt_ = time;
    enteredAt_.reset();
}

void PointerTrail::entered(std::uint32_t time) {
    enteredAt_ = time;
}

std::optional<QPoint> PointerTrail::pressedAt(QPoint root, std::uint32_t time) const {
    if (!last_ || *last_ == root) return std::nullopt;
    // No crossing since the last motion: the pointer is still there.
    if (!leftAt_ && !enteredAt_) return last_;
    // A leave and an enter at the time of the press came with it: the pointer went nowhere.
    if (leftAt_ == time && enteredAt_ == time) return last_;
    // It left our windows and came back elsewhere.
    return std::nullopt;
}

}  // namespace sv
