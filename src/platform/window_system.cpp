/*
 * Picks the back end for the whole process, X11 if its factory yields one and the null one
 * otherwise, so callers get an object in either case.
 */
#include "platform/window_system.h"

#include "platform/x11/x11_window_system.h"

namespace sv {

WindowSystem& WindowSystem::instance() {
    // A static local: the choice runs once, and later calls return the same object.
    static const std::unique_ptr<WindowSystem> chosen = []() -> std::unique_ptr<WindowSystem> {
        if (auto x11 = createX11WindowSystem()) return x11;
        return std::make_unique<NullWindowSystem>();
    }();
    return *chosen;
}

Qt::WindowFlags WindowSystem::chromeWindowFlags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
           Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint |
           Qt::NoDropShadowWindowHint;
}

bool WindowSystem::displayReachable() {
    return x11DisplayReachable();
}

}  // namespace sv
