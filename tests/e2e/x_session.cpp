#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sv::e2e {

namespace {

// Reads the first line a child writes to the descriptor (Xvfb's display number, the session
// bus's address); empty when none comes in time.
std::string readLine(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

// A child that reports on a pipe: the write end stays open in the child only.
struct Pipe {
    int readEnd = -1, writeEnd = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        readEnd = fds[0];
        writeEnd = fds[1];
    }
    ~Pipe() {
        closeWrite();
        if (readEnd >= 0) close(readEnd);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void closeWrite() {
        if (writeEnd >= 0) close(writeEnd);
        writeEnd = -1;
    }
};

std::string makeDir(const std::string& path) {
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return path;
}

// xfconfd lives in a folder named after the machine's architecture.
std::string xfconfdPath() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", ignored)) {
        const auto candidate = entry.path() / "xfce4/xfconf/xfconfd";
        if (std::filesystem::exists(candidate, ignored)) return candidate.string();
    }
    return "xfconfd";
}

}  // namespace

std::string toString(Desktop desktop) {
    switch (desktop) {
        case Desktop::openboxPicom:
            return "openbox_picom";
        case Desktop::openbox:
            return "openbox";
        case Desktop::xfwm4:
            return "xfwm4";
        case Desktop::kwinX11:
            return "kwin_x11";
        case Desktop::i3:
            return "i3";
        case Desktop::metacity:
            return "metacity";
        case Desktop::none:
            return "none";
    }
    return "unknown";
}

XSession::XSession(int width, int height, Desktop desktop, Server server) : desktop_(desktop) {
    // A home of its own keeps the desktop away from any user configuration, and each part of it
    // away from the others' files.
    const std::string home = makeDir(dir() + "/home");
    desktopEnv_ = {{"HOME", home},
                   {"XDG_CONFIG_HOME", makeDir(home + "/.config")},
                   {"XDG_CACHE_HOME", makeDir(home + "/.cache")},
                   {"XDG_DATA_HOME", makeDir(home + "/.local/share")},
                   {"XDG_RUNTIME_DIR", makeDir(dir() + "/runtime")},
                   // Settings of the desktop the tests run in must not leak in.
                   {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                   {"WAYLAND_DISPLAY", std::nullopt},
                   {"QT_QPA_PLATFORM", std::nullopt},
                   {"XDG_SESSION_TYPE", "x11"}};
    if (server == Server::xorg) {
        startXorg(width, height);
    } else {
        startXvfb(width, height);
    }
    desktopEnv_["DISPLAY"] = display_;
    startDesktop();
}

void XSession::startXvfb(int width, int height) {
    Pipe pipe;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Xvfb writes its display number to the descriptor once it accepts connections.
    server_ = Process({"Xvfb", "-displayfd", std::to_string(pipe.writeEnd), "-screen", "0", screen,
                       "-nolisten", "tcp", "-noreset"},
                      {{}, dir() + "/xvfb.log", pipe.writeEnd, {}});
    pipe.closeWrite();
    const std::string number = readLine(pipe.readEnd, 20s);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start: " + readFile(dir() + "/xvfb.log"));
    display_ = ":" + number;
    x_ = std::make_unique<XClient>(display_);
}

void XSession::startXorg(int width, int height) {
    const std::string config = dir() + "/xorg.conf", log = dir() + "/xorg.log";
    std::ofstream(config) << VirtualDevices::xorgConfig(width, height, dir());
    Pipe pipe;
    // Headless, without a terminal of its own: no virtual terminal switching, no listening on
    // the network, no reset when the last client leaves. -displayfd has it take a free display
    // and tell which once it accepts connections.
    server_ = Process({"Xorg", "-displayfd", std::to_string(pipe.writeEnd), "-config", config,
                       "-logfile", log, "-novtswitch", "-sharevts", "-noreset", "-nolisten", "tcp"},
                      {{}, dir() + "/xorg-output.log", pipe.writeEnd, {}});
    pipe.closeWrite();
    const std::string number = readLine(pipe.readEnd, 60s);
    if (number.empty()) {
        // What Xorg said last is why: no permission, no driver, no screen.
        const std::string said = readFile(dir() + "/xorg-output.log") + readFile(log);
        const std::string tail = said.size() > 1500 ? said.substr(said.size() - 1500) : said;
        // Its descriptor closed: it is on its way out, unless it hangs without a display.
        if (!eventually([&] { return !server_.running(); }, 20s))
            throw std::runtime_error("Xorg took no connections: " + tail);
        const std::optional<int> status = server_.status();
        if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 127)
            throw ServerUnavailable("there is no Xorg to run (package xserver-xorg-core)");
        throw ServerUnavailable("Xorg did not start: " + tail);
    }
    display_ = ":" + number;
    x_ = std::make_unique<XClient>(display_);
    devices_ = std::make_unique<VirtualDevices>(dir(), width, height);
    const auto listed = [&] {
        const std::vector<std::string> present = x_->inputDevices();
        const auto specs = VirtualDevices::specs();
        return std::all_of(specs.begin(), specs.end(), [&](const VirtualDevices::Spec& s) {
            return std::find(present.begin(), present.end(), s.name) != present.end();
        });
    };
    if (!eventually(listed, 20s))
        throw std::runtime_error("Xorg does not list the virtual devices: " + readFile(log));
}

VirtualDevices& XSession::devices() {
    if (!devices_) throw std::logic_error("only an Xorg session has virtual devices");
    return *devices_;
}

void XSession::startSessionBus() {
    // A session bus that starts no services on demand: whatever the desktop runs, the session
    // started itself and stops by pid.
    const std::string config = dir() + "/bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path="
        << *desktopEnv_["XDG_RUNTIME_DIR"]
        << "/bus</listen>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    Pipe pipe;
    bus_ = Process({"dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile",
                    "--print-address=" + std::to_string(pipe.writeEnd)},
                   {desktopEnv_, dir() + "/dbus.log", pipe.writeEnd, {}});
    pipe.closeWrite();
    busAddress_ = readLine(pipe.readEnd, 20s);
    if (busAddress_.empty())
        throw std::runtime_error("the session bus did not start: " + readFile(dir() + "/dbus.log"));
    desktopEnv_["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
}

void XSession::startXfconfd() {
    xfconfd_ = Process({xfconfdPath()}, {desktopEnv_, dir() + "/xfconfd.log", -1, {}});
    // Ready once it owns its name on the bus; xfwm4 reads its settings from there.
    const std::vector<std::string> ask{"dbus-send",
                                       "--session",
                                       "--print-reply",
                                       "--dest=org.freedesktop.DBus",
                                       "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus.GetNameOwner",
                                       "string:org.xfce.Xfconf"};
    await([&] { return runCommand(ask, desktopEnv_) == 0; }, "xfconfd");
}

template <class Pred>
void XSession::await(Pred ready, const std::string& part, std::chrono::milliseconds timeout) {
    if (!eventually(ready, timeout)) {
        throw std::runtime_error(part + " did not come up on " + toString(desktop_) + ": " +
                                 readFile(dir() + "/" + part + ".log"));
    }
}

void XSession::startDesktop() {
    const auto managed = [&] {
        return x_->windowProperty(x_->root(), "_NET_SUPPORTING_WM_CHECK").has_value();
    };
    const auto start = [&](Process& slot, const std::string& part,
                           const std::vector<std::string>& argv, const EnvChanges& extra = {}) {
        EnvChanges env = desktopEnv_;
        for (const auto& [name, value] : extra)
            env[name] = value;
        slot = Process(argv, {env, dir() + "/" + part + ".log", -1, {}});
    };

    switch (desktop_) {
        case Desktop::none:
            paintDesktop();
            break;
        case Desktop::openboxPicom:
        case Desktop::openbox:
            start(windowManager_, "openbox", {"openbox", "--sm-disable"});
            await(managed, "openbox");
            paintDesktop();
            if (desktop_ == Desktop::openboxPicom) startCompositor();
            break;
        case Desktop::i3: {
            // No bar, no gaps: only the window manager. The default config would start a wizard.
            // The tests' own windows float where they ask to be, as dialogs do: tiled, one would
            // cover the whole desktop.
            const std::string config = dir() + "/i3.config";
            std::ofstream(config) << "# i3 config file (v4)\n"
                                     "font pango:DejaVu Sans 9\n"
                                     "focus_follows_mouse no\n"
                                     "for_window [class=\"^Sketchveil-e2e$\"] floating enable\n";
            start(windowManager_, "i3", {"i3", "-c", config});
            await(managed, "i3");
            paintDesktop();
            break;
        }
        case Desktop::xfwm4:
            startSessionBus();
            startXfconfd();
            paintDesktop();
            start(windowManager_, "xfwm4", {"xfwm4", "--compositor=on", "--sm-client-disable"});
            await([&] { return managed() && composited(); }, "xfwm4");
            break;
        case Desktop::metacity:
            startSessionBus();
            paintDesktop();
            start(windowManager_, "metacity",
                  {"metacity", "--compositor=xrender", "--sm-disable", "--replace"});
            await([&] { return managed() && composited(); }, "metacity");
            break;
        case Desktop::kwinX11:
            startSessionBus();
            paintDesktop();
            start(windowManager_, "kwin_x11", {"kwin_x11", "--replace"},
                  {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"KWIN_COMPOSE", "O2"}});
            // Compositing in software OpenGL on two cores takes its time.
            await([&] { return managed() && composited(); }, "kwin_x11", 60s);
            // KWin paints black where no window is: on its desktops the wallpaper is a window.
            showDesktopWindow();
            break;
    }
    if (!eventually([&] { return showsDesktopColour(); }, 20s)) {
        throw std::runtime_error("the desktop never showed its background on " +
                                 toString(desktop_));
    }
}

bool XSession::composited() {
    return x_->selectionOwner("_NET_WM_CM_S0") != XCB_WINDOW_NONE;
}

void XSession::startCompositor() {
    if (compositor_.running()) return;
    compositor_ = Process({"picom", "--config", "/dev/null", "--backend", "xrender"},
                          {desktopEnv_, dir() + "/picom.log", -1, {}});
    // Composited once it has redirected the windows: until then, the better part of a second,
    // it only owns the selection.
    await([&] { return composited() && x_->windowsRedirected(); }, "picom");
}

void XSession::stopCompositor() {
    compositor_.stop();
    if (!eventually([&] { return !composited(); }, 20s)) {
        throw std::runtime_error("the compositing selection still has an owner on " +
                                 toString(desktop_) + " after picom stopped");
    }
}

// A window of the desktop type, all of the desktop's colour, as desktop shells make for their
// wallpaper; the window manager keeps it below everything else.
void XSession::showDesktopWindow() {
    xcb_connection_t* c = x_->connection();
    const Rect all = x_->screenRect();
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, x_->root(), 0, 0,
                      static_cast<std::uint16_t>(all.w), static_cast<std::uint16_t>(all.h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      &desktopColor);
    const xcb_atom_t type = x_->atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, x_->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &type);
    const std::string title = "Desktop";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c, w);
    xcb_flush(c);
    if (!eventually([&] { return x_->info(w).viewable; }, 20s))
        throw std::runtime_error("the desktop window was never shown on " + toString(desktop_));
}

EnvChanges XSession::env() const {
    EnvChanges out{{"DISPLAY", display_}};
    if (!busAddress_.empty()) out["DBUS_SESSION_BUS_ADDRESS"] = busAddress_;
    return out;
}

bool XSession::showsDesktopColour() {
    const Rect all = x_->screenRect();
    const Image topRow = x_->grab({0, 0, all.w, 1});
    return topRow.count([](std::uint32_t p) { return p == desktopColor; }) == all.w;
}

// A one-pixel picture named as the desktop background the way wallpaper setters do, so that the
// compositing manager paints it (without one it paints grey) and the root shows it before that.
void XSession::paintDesktop() {
    xcb_connection_t* c = x_->connection();
    const xcb_window_t root = x_->root();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, root, 1, 1);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &desktopColor);
    const xcb_rectangle_t one{0, 0, 1, 1};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &one);
    xcb_free_gc(c, gc);
    for (const char* name : {"_XROOTPMAP_ID", "_XSETROOT_ID"}) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, x_->atom(name), XCB_ATOM_PIXMAP, 32, 1,
                            &pixmap);
    }
    xcb_change_window_attributes(c, root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, root, 0, 0, 0, 0);
    xcb_flush(c);
    x_->sync();
}

XSession::~XSession() {
    x_.reset();
    tint2_.stop();
    compositor_.stop();
    windowManager_.stop();
    xfconfd_.stop();
    bus_.stop();
    server_.stop();
    devices_.reset();
}

std::vector<Monitor> XSession::monitors() {
    xcb_connection_t* c = x_->connection();
    std::unique_ptr<xcb_randr_get_monitors_reply_t, decltype(&std::free)> r(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, x_->root(), 0), nullptr),
        &std::free);
    std::vector<Monitor> out;
    if (!r) return out;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t* m = it.data;
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, m->name), nullptr), &std::free);
        out.push_back(
            {name ? std::string(xcb_get_atom_name_name(name.get()),
                                static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())))
                  : std::string(),
             {m->x, m->y, m->width, m->height},
             m->primary != 0});
    }
    return out;
}

void XSession::xrandr(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xrandr"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (runCommand(argv, env()) != 0) {
        std::string line;
        for (const auto& a : argv)
            line += a + " ";
        throw std::runtime_error("failed: " + line);
    }
}

void XSession::addMonitor(const Monitor& m) {
    // Width and height also in millimetres, at 96 dots per inch.
    const auto mm = [](int px) { return std::to_string(px * 254 / 960); };
    const std::string geometry = std::to_string(m.geometry.w) + "/" + mm(m.geometry.w) + "x" +
                                 std::to_string(m.geometry.h) + "/" + mm(m.geometry.h) + "+" +
                                 std::to_string(m.geometry.x) + "+" + std::to_string(m.geometry.y);
    // A leading '*' marks the primary monitor; it takes the screen's one output.
    xrandr(
        {"--setmonitor", (m.primary ? "*" : "") + m.name, geometry, m.primary ? "screen" : "none"});
}

void XSession::removeMonitor(const std::string& name) {
    xrandr({"--delmonitor", name});
}

void XSession::setMonitors(const std::vector<Monitor>& wanted) {
    const auto current = monitors();
    for (const Monitor& m : wanted) {
        const auto same = std::find_if(current.begin(), current.end(), [&](const Monitor& c) {
            return c.name == m.name && c.geometry == m.geometry && c.primary == m.primary;
        });
        if (same != current.end()) continue;
        if (std::any_of(current.begin(), current.end(),
                        [&](const Monitor& c) { return c.name == m.name; })) {
            removeMonitor(m.name);
        }
        addMonitor(m);
    }
    for (const Monitor& c : monitors()) {
        if (std::none_of(wanted.begin(), wanted.end(),
                         [&](const Monitor& m) { return m.name == c.name; })) {
            removeMonitor(c.name);
        }
    }
}

void XSession::addMonitorNow(const Monitor& m) {
    xcb_connection_t* c = x_->connection();
    if (!randrVersionSent_) {
        // As xrandr does: tell the server which RandR version (monitors came with 1.5) we speak.
        std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
        randrVersionSent_ = true;
    }
    // Sent by hand: libxcb's own xcb_randr_set_monitor fails its length assertion.
    struct SetMonitor {
        std::uint8_t major = 0, minor = XCB_RANDR_SET_MONITOR;
        std::uint16_t length = 0;
        xcb_window_t window = XCB_WINDOW_NONE;
        xcb_randr_monitor_info_t info{};
    } request;
    static_assert(sizeof(SetMonitor) == 32);
    request.window = x_->root();
    request.info.name = x_->atom(m.name);
    request.info.primary = m.primary ? 1 : 0;
    request.info.x = static_cast<int16_t>(m.geometry.x);
    request.info.y = static_cast<int16_t>(m.geometry.y);
    request.info.width = static_cast<uint16_t>(m.geometry.w);
    request.info.height = static_cast<uint16_t>(m.geometry.h);
    request.info.width_in_millimeters = static_cast<uint32_t>(m.geometry.w * 254 / 960);
    request.info.height_in_millimeters = static_cast<uint32_t>(m.geometry.h * 254 / 960);
    // Two slots before the request are xcb's to use.
    iovec parts[3] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol{1, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_send_request(c, 0, parts + 2, &protocol);
    xcb_flush(c);
}

void XSession::removeMonitorNow(const std::string& name) {
    xcb_connection_t* c = x_->connection();
    xcb_randr_delete_monitor(c, x_->root(), x_->atom(name));
    xcb_flush(c);
}

void XSession::startTrayHost() {
    if (tint2_.running()) return;
    // Only the tray, in a panel of its own in the lower right corner.
    const std::string config = dir() + "/tint2rc";
    std::ofstream(config) << "panel_items = S\n"
                             "panel_size = 240 32\n"
                             "panel_margin = 0 0\n"
                             "panel_padding = 4 2 4\n"
                             "panel_position = bottom right horizontal\n"
                             "panel_layer = top\n"
                             "panel_monitor = all\n"
                             "systray_padding = 0 2 4\n"
                             "systray_icon_size = 24\n";
    tint2_ = Process({"tint2", "-c", config}, {desktopEnv_, dir() + "/tint2.log", -1, {}});
    if (!eventually([&] { return x_->selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_WINDOW_NONE; },
                    20s)) {
        throw std::runtime_error("tint2 did not take the tray: " + readFile(dir() + "/tint2.log"));
    }
}

void XSession::setLayout(const std::string& layout) {
    if (runCommand({"setxkbmap", "-rules", "evdev", "-model", "pc105", "-layout", layout}, env()) !=
        0) {
        throw std::runtime_error("setxkbmap failed for layout " + layout);
    }
}

void XSession::removeKey(const std::string& xkbName) {
    const std::string current = dir() + "/keymap.xkb", edited = dir() + "/keymap-edited.xkb";
    if (runCommand({"xkbcomp", "-xkb", display_, current}, env()) != 0) {
        throw std::runtime_error("xkbcomp could not read the keymap");
    }
    // Drop the key's keycode, its symbols (one line, or a block up to "};") and its place in the
    // geometry: every line that names it.
    const std::string name = "<" + xkbName + ">";
    std::istringstream in(readFile(current));
    std::ostringstream out;
    bool inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (inBlock) {
            inBlock = line.find("};") == std::string::npos;
            continue;
        }
        if (line.find(name) == std::string::npos) {
            out << line << '\n';
            continue;
        }
        if (line.find("key " + name) != std::string::npos && line.find("};") == std::string::npos)
            inBlock = true;
    }
    std::ofstream(edited) << out.str();
    if (runCommand({"xkbcomp", "-w", "0", edited, display_}, env()) != 0) {
        throw std::runtime_error("xkbcomp could not load the keymap without " + xkbName);
    }
}

}  // namespace sv::e2e
