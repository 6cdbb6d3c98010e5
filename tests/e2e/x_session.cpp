#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sv::e2e {

namespace {

// Xvfb writes its display number to the descriptor once it accepts connections.
std::string readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[32];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    const auto end = text.find('\n');
    return end == std::string::npos ? std::string() : text.substr(0, end);
}

}  // namespace

XSession::XSession(int width, int height) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb_ = Process({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                     "-nolisten", "tcp", "-noreset"},
                    {{}, dir() + "/xvfb.log", fds[1]});
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], std::chrono::seconds(20));
    close(fds[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start: " + readFile(dir() + "/xvfb.log"));
    display_ = ":" + number;
    x_ = std::make_unique<XClient>(display_);

    // A home of its own keeps openbox and picom away from any user configuration.
    const EnvChanges env{{"DISPLAY", display_}, {"HOME", dir()}, {"XDG_CONFIG_HOME", dir()}};
    openbox_ = Process({"openbox"}, {env, dir() + "/openbox.log", -1});
    if (!eventually(
            [&] { return x_->windowProperty(x_->root(), "_NET_SUPPORTING_WM_CHECK").has_value(); },
            20s)) {
        throw std::runtime_error("openbox did not start: " + readFile(dir() + "/openbox.log"));
    }
    paintDesktop();
    picom_ = Process({"picom", "--config", "/dev/null", "--backend", "xrender"},
                     {env, dir() + "/picom.log", -1});
    if (!eventually([&] { return x_->selectionOwner("_NET_WM_CM_S0") != XCB_WINDOW_NONE; }, 20s)) {
        throw std::runtime_error("picom did not start: " + readFile(dir() + "/picom.log"));
    }
    const Rect all = x_->screenRect();
    const auto painted = [&] {
        const Image topRow = x_->grab({0, 0, all.w, 1});
        return topRow.count([](std::uint32_t p) { return p == desktopColor; }) == all.w;
    };
    if (!eventually(painted, 20s))
        throw std::runtime_error("the desktop never showed its background");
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
    picom_.stop();
    openbox_.stop();
    xvfb_.stop();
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
    const EnvChanges env{{"DISPLAY", display_}, {"HOME", dir()}, {"XDG_CONFIG_HOME", dir()}};
    tint2_ = Process({"tint2", "-c", config}, {env, dir() + "/tint2.log", -1});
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
