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

private:
    void paintDesktop();
    void xrandr(const std::vector<std::string>& args);

    TempDir dir_{"sketchveil-x"};
    std::string display_;
    Process xvfb_, openbox_, picom_;
    std::unique_ptr<XClient> x_;
};

}  // namespace sv::e2e
