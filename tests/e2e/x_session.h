#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.h"
#include "virtual_devices.h"
#include "x_client.h"

namespace sv::e2e {

struct Monitor {
    std::string name;
    Rect geometry;
    bool primary = false;
};

// The desktops a session can run: window manager and compositing manager as people use them.
enum class Desktop {
    openboxPicom,  // openbox with picom compositing (the default)
    openbox,       // openbox alone: nothing composites
    xfwm4,         // Xfce's window manager with its own compositor, on a session bus with xfconfd
    kwinX11,       // KDE's kwin_x11 compositing in software OpenGL, on a session bus
    i3,            // i3 alone, tiling, nothing composites
    metacity,      // GNOME Flashback's metacity with its XRender compositor, on a session bus
    none,          // the X server alone, for a Wayland compositor nested in it
};
// A name fit for a test's name: letters, digits and underscores.
std::string toString(Desktop desktop);

// The X server under a session.
enum class Server {
    xvfb,  // Xvfb, with XTEST's devices only
    // The real Xorg on its dummy video driver, with virtual input devices of its inputtest driver
    // (see VirtualDevices): pens with pressure and touchscreens, which Xvfb cannot have. It runs
    // as root only.
    xorg,
};

// The X server cannot run on this machine at all: not installed, not allowed to this user, or
// it gave up before taking connections. The message says why, with the end of its log.
class ServerUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A private desktop: Xvfb with one screen of the given size and the desktop's window manager
// (and compositing manager), each with a home, configuration and runtime folder of its own in
// the session's folder. Everything it starts is stopped by pid when it goes away. Throws
// std::runtime_error with the failing part's log when a part does not come up.
class XSession {
public:
    XSession(int width, int height, Desktop desktop = Desktop::openboxPicom,
             Server server = Server::xvfb);
    // The desktop's colour, painted as the root window's background picture.
    static constexpr std::uint32_t desktopColor = 0x3A6EA5;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Desktop desktop() const { return desktop_; }
    const std::string& display() const { return display_; }
    // What a program started on this desktop finds: the display and, where the desktop has one,
    // its session bus.
    EnvChanges env() const;
    // The session's own connection, for input and inspection.
    XClient& x() { return *x_; }
    const std::string& dir() const { return dir_.path(); }
    // The virtual devices of an Xorg session; throws on Xvfb, which has none.
    VirtualDevices& devices();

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

    // Whether a compositing manager owns the screen's compositing selection now.
    bool composited();
    // picom, started or stopped in the running session as a user does on a desktop that has no
    // compositing manager of its own; each returns once the compositing selection has an owner,
    // or none. Throws when picom does not come up or does not go.
    void startCompositor();
    void stopCompositor();

    // tint2 as the system tray, in the lower right corner; returns once it owns the tray
    // selection. Stopped with the session.
    void startTrayHost();

    // The keyboard: a layout of the evdev rules as setxkbmap sets it ("us" is the server's own),
    // and the current keymap without one key (an XKB key name such as "FK12").
    void setLayout(const std::string& layout);
    void removeKey(const std::string& xkbName);

private:
    void startXvfb(int width, int height);
    void startXorg(int width, int height);
    void startSessionBus();
    void startXfconfd();
    // Starts the window manager (and compositing manager) and waits until they are ready.
    void startDesktop();
    // Waits until `ready` holds, else throws with the log of `part`.
    template <class Pred>
    void await(Pred ready, const std::string& part, std::chrono::milliseconds timeout = 20s);
    void paintDesktop();
    void showDesktopWindow();
    bool showsDesktopColour();
    void xrandr(const std::vector<std::string>& args);

    Desktop desktop_;
    TempDir dir_{"sketchveil-x"};
    // The desktop's own HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR, and its session bus.
    EnvChanges desktopEnv_;
    std::string display_, busAddress_;
    // Closed only after the server has gone (see InputTestDevice): declared before it, it goes
    // after it however the session ends.
    std::unique_ptr<VirtualDevices> devices_;
    // In the order they start: the destructor stops them the other way round.
    Process server_, bus_, xfconfd_, windowManager_, compositor_, tint2_;
    std::unique_ptr<XClient> x_;
    bool randrVersionSent_ = false;
};

}  // namespace sv::e2e
