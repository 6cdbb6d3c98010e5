#pragma once

#include <memory>
#include <optional>
#include <string>

#include "process.h"
#include "x_client.h"
#include "x_session.h"

namespace sv::e2e {

// Wayland compositors people use, each nested in an X server of its own.
enum class Compositor {
    sway,    // wlroots, software rendering
    kwin,    // KDE's kwin_wayland, software OpenGL, on a session bus
    weston,  // the reference compositor, with its desktop shell's panel along the top
    gnome,   // GNOME Shell, on a session bus and a stand-in system bus, with its top bar
};
// A name fit for a test's name.
std::string toString(Compositor compositor);

// A Wayland desktop as a real mouse and keyboard meet it: a compositor nested in an outer Xvfb,
// whose window fills that server's screen, and the compositor's XWayland for X programs.
// Input sent through XTEST to the outer server reaches the compositor as a device's would, and
// reaches X programs the way XWayland turns Wayland input into X events. The outer server's
// root window shows what the compositor composed.
//
// sway refuses to run as root: a test running as root runs the compositor, its buses and the
// programs on it as an ordinary user. Everything it starts is stopped by pid when it goes.
// Throws std::runtime_error with the failing part's log when a part does not come up.
class WaylandSession {
public:
    WaylandSession(Compositor compositor, int width, int height);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    Compositor compositor() const { return compositor_; }
    // The outer server: input, and pixels as the compositor shows them.
    XClient& outer() { return outer_.x(); }
    // XWayland, where X programs' windows are.
    XClient& inner() { return *inner_; }
    const std::string& innerDisplay() const { return innerDisplay_; }
    // What an X program started on this desktop finds: XWayland's display inside a Wayland
    // session.
    EnvChanges env() const;
    // Whom programs on this desktop run as; the test's own user when empty.
    const std::optional<User>& user() const { return user_; }
    // The program under test, where that user can run it.
    const std::string& program() const { return program_; }
    // A native Wayland program on this desktop (no X display in its environment), stopped when
    // the returned process goes.
    Process startWaylandClient(const std::vector<std::string>& argv) const;
    // The compositor's log, for failure messages.
    std::string log() const;

private:
    // A private bus whose address goes into `variable` for everything started after it.
    void startBus(Process& slot, const std::string& name, const std::string& variable);
    void startCompositor();
    // Moves the outer pointer to the bottom right corner and then to `back`, so that the
    // compositor's pointer, which may start elsewhere, goes with it from then on.
    void syncPointer(Pt back);
    // Waits until XWayland answers and lets the test's user in.
    void openInner();
    Process& launch(Process& slot, const std::string& part, const std::vector<std::string>& argv,
                    const EnvChanges& extra = {});

    Compositor compositor_;
    XSession outer_;
    std::optional<User> user_;
    TempDir dir_{"sketchveil-wayland"};
    EnvChanges env_;
    std::string innerDisplay_, waylandDisplay_, program_ = SKETCHVEIL_EXE;
    // In the order they start: the destructor stops them the other way round.
    Process systemBus_, bus_, compositorProcess_;
    // GNOME's settings daemon part that runs custom keyboard shortcuts.
    Process mediaKeys_;
    std::unique_ptr<XClient> inner_;
};

}  // namespace sv::e2e
