#include "platform/x11/unlisted_panels.h"

namespace sv {

namespace {

// weston's panel is 32 points high; some room beyond it keeps the toolbar's shadow clear too.
constexpr int westonPanelRoom = 48;

}  // namespace

PanelRoom unlistedPanelRoom(bool xwayland, std::string_view windowManager) {
    if (!xwayland) return {};
    if (windowManager == "Weston WM") return {westonPanelRoom, 0};
    return {};
}

}  // namespace sv
