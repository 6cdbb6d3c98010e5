#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process.h"
#include "x_client.h"

namespace sv::e2e {

struct Monitor {
    std::string name;
    Rect geometry;
    bool primary = false;
};

// A private desktop: Xvfb with one screen of the given size, openbox as window manager and
// picom as compositing manager. Everything it starts is stopped by pid when it goes away.
// Throws std::runtime_error when a part does not come up.
class XSession {
public:
    XSession(int width, int height);
    // The desktop's colour, painted as the root window's background picture.
    static constexpr std::uint32_t desktopColor = 0x3A6EA5;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& display() const { return display_; }
    EnvChanges env() const { return {{"DISPLAY", display_}}; }
    // The session's own connection, for input and inspection.
    XClient& x() { return *x_; }
    const std::string& dir() const { return dir_.path(); }

    // RandR monitors, changed with xrandr as a user would.
    std::vector<Monitor> monitors();
    void addMonitor(const Monitor& m);
    void removeMonitor(const std::string& name);
    // Makes the listed monitors the only ones.
    void setMonitors(const std::vector<Monitor>& wanted);
    // The same changes sent straight to the server, without waiting for anything: a burst of
    // them is what a flaky cable or a docking station produces.
    void addMonitorNow(const Monitor& m);
    void removeMonitorNow(const std::string& name);

    // tint2 as the system tray, in the lower right corner; returns once it owns the tray
    // selection. Stopped with the session.
    void startTrayHost();

    // The keyboard: a layout of the evdev rules as setxkbmap sets it ("us" is the server's own),
    // and the current keymap without one key (an XKB key name such as "FK12").
    void setLayout(const std::string& layout);
    void removeKey(const std::string& xkbName);

private:
    void paintDesktop();
    void xrandr(const std::vector<std::string>& args);

    TempDir dir_{"sketchveil-x"};
    std::string display_;
    Process xvfb_, openbox_, picom_, tint2_;
    std::unique_ptr<XClient> x_;
    bool randrVersionSent_ = false;
};

}  // namespace sv::e2e
