/*
 * Decides whether the session is Wayland from two environment variables, the session type before
 * the display name.
 */
#include "platform/session.h"

#include <cstdlib>

namespace sv {

std::optional<std::string_view> waylandSessionVariable() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    // The view is of a string literal, so it never dangles.
    if (type && std::string_view(type) == "wayland") return "XDG_SESSION_TYPE";
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && *display) return "WAYLAND_DISPLAY";
    return std::nullopt;
}

}  // namespace sv
