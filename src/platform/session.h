#pragma once

#include <optional>
#include <string_view>

namespace sv {

// The environment variable that makes this a Wayland session, whatever display this process
// talks to: "XDG_SESSION_TYPE" when it says "wayland", else "WAYLAND_DISPLAY" when it is set
// and not empty. None outside a Wayland session.
std::optional<std::string_view> waylandSessionVariable();

}  // namespace sv
