#include "platform/x11/restack_guard.h"

namespace sv {

bool RestackGuard::restack(const std::vector<std::uint32_t>& stack,
                           const std::vector<std::uint32_t>& wanted, std::int64_t time) {
    // A clock that went back starts a new burst, as anything else does.
    const bool sameBurst = times_ > 0 && stack == stack_ && wanted == wanted_ && time >= at_ &&
                           time - at_ < rule_.burst;
    if (!sameBurst) {
        stack_ = stack;
        wanted_ = wanted;
        times_ = 0;
    } else if (times_ >= rule_.tries) {
        // Given up: the burst counts from the last restack, so it ends unless we try again.
        return false;
    }
    ++times_;
    at_ = time;
    return true;
}

}  // namespace sv
