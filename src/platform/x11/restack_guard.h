#pragma once

#include <cstdint>
#include <vector>

namespace sv {

// Tells a window manager that fights our stacking order from one that raises a window for a
// reason. In a fight the window manager undoes each restack at once: the very same stack comes
// back again and again in a short burst, with nothing else changed (metacity puts its frames
// back below our windows; some keep a fullscreen window above everything). A window raised
// again after our restack (sway raises an X window as it loses and as it takes the focus), a
// stack that differs in anything, or the same stack after a quiet while, is restacked.
//
// Stacks are the root's children, bottom to top, as the server reports them; `wanted` is our
// windows in the order they must end in, bottom to top. Times are milliseconds on a steady
// clock.
class RestackGuard {
public:
    struct Rule {
        // Restacks of one stack within a burst: the next one would be fighting.
        int tries = 3;
        // A stack that comes back less than this after we restacked it belongs to its burst.
        std::int64_t burst = 1000;
    };

    RestackGuard() = default;
    explicit RestackGuard(Rule rule) : rule_(rule) {}

    // Whether to restack now. Asked only when our windows are not on top in `wanted` order.
    bool restack(const std::vector<std::uint32_t>& stack, const std::vector<std::uint32_t>& wanted,
                 std::int64_t time);

private:
    Rule rule_;
    // What we restacked last, when, and how many times in a row within the burst.
    std::vector<std::uint32_t> stack_, wanted_;
    std::int64_t at_ = 0;
    int times_ = 0;
};

}  // namespace sv
