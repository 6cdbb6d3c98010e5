#include "wayland_session.h"

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

namespace sv::e2e {

namespace {

std::string makeDir(const std::string& path) {
    std::filesystem::create_directories(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return path;
}

// Root runs the desktop as nobody; anyone else as themselves.
std::optional<User> desktopUser() {
    if (geteuid() != 0) return std::nullopt;
    if (const passwd* p = getpwnam("nobody")) return User{p->pw_uid, p->pw_gid};
    return User{65534, 65534};
}

// The first capture of `pattern` in the file, or empty.
std::string findInFile(const std::string& path, const std::regex& pattern) {
    const std::string text = readFile(path);
    std::smatch m;
    return std::regex_search(text, m, pattern) ? m[1].str() : std::string();
}

}  // namespace

std::string toString(Compositor compositor) {
    switch (compositor) {
        case Compositor::sway:
            return "sway";
        case Compositor::kwin:
            return "kwin_wayland";
        case Compositor::weston:
            return "weston";
        case Compositor::gnome:
            return "gnome_shell";
    }
    return "unknown";
}

WaylandSession::WaylandSession(Compositor compositor, int width, int height)
    : compositor_(compositor), outer_(width, height, Desktop::none), user_(desktopUser()) {
    waylandDisplay_ = "wayland-sv";
    const std::string home = makeDir(dir_.path() + "/home");
    env_ = {{"HOME", home},
            {"XDG_CONFIG_HOME", makeDir(home + "/.config")},
            {"XDG_CACHE_HOME", makeDir(home + "/.cache")},
            {"XDG_DATA_HOME", makeDir(home + "/.local/share")},
            {"XDG_RUNTIME_DIR", makeDir(dir_.path() + "/runtime")},
            {"DISPLAY", outer_.display()},
            // Settings of the desktop the tests run in must not leak in.
            {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"XDG_CURRENT_DESKTOP", std::nullopt},
            {"XAUTHORITY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt},
            {"XDG_SESSION_TYPE", "wayland"}};
    if (user_) {
        // The build may lie in a folder that only the test's user may enter.
        program_ = dir_.path() + "/sketchveil";
        std::filesystem::copy_file(SKETCHVEIL_EXE, program_);
        dir_.giveTo(*user_);
    }
    startCompositor();
    openInner();
    // XWayland's screen takes the output's size once the compositor has set its mode.
    const Rect wanted{0, 0, width, height};
    if (!eventually([&] { return inner_->rootGeometry(inner_->root()) == wanted; }, 20s)) {
        throw std::runtime_error(toString(compositor_) + "'s XWayland screen is " +
                                 toString(inner_->rootGeometry(inner_->root())) + ", not " +
                                 toString(wanted) + ": " + log());
    }
}

WaylandSession::~WaylandSession() {
    inner_.reset();
    mediaKeys_.stop();
    compositorProcess_.stop();
    bus_.stop();
    systemBus_.stop();
}

Process& WaylandSession::launch(Process& slot, const std::string& part,
                                const std::vector<std::string>& argv, const EnvChanges& extra) {
    EnvChanges env = env_;
    for (const auto& [name, value] : extra)
        env[name] = value;
    slot = Process(argv, {env, dir_.path() + "/" + part + ".log", -1, user_});
    return slot;
}

Process WaylandSession::startWaylandClient(const std::vector<std::string>& argv) const {
    EnvChanges env = this->env();
    env["DISPLAY"] = std::nullopt;
    return Process(argv, {env, "", -1, user_});
}

std::string WaylandSession::log() const {
    return readFile(dir_.path() + "/compositor.log");
}

void WaylandSession::startBus(Process& slot, const std::string& name, const std::string& variable) {
    const std::string socket = *env_["XDG_RUNTIME_DIR"] + "/" + name;
    launch(
        slot, name,
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + socket});
    if (!eventually([&] { return std::filesystem::exists(socket); }, 20s))
        throw std::runtime_error("the " + name +
                                 " did not start: " + readFile(dir_.path() + "/" + name + ".log"));
    env_[variable] = "unix:path=" + socket;
}

void WaylandSession::startCompositor() {
    const std::string w = std::to_string(outer_.x().screenRect().w),
                      h = std::to_string(outer_.x().screenRect().h);
    const std::string report = dir_.path() + "/inner-display";
    switch (compositor_) {
        case Compositor::sway: {
            // XWayland at once rather than at the first X client; no borders, and the desktop's
            // colour as the background.
            const std::string config = dir_.path() + "/sway.config";
            std::ofstream(config) << "xwayland force\n"
                                     "output * mode "
                                  << w << "x" << h
                                  << "\n"
                                     "output * bg #3A6EA5 solid_color\n"
                                     "default_border none\n"
                                     "focus_follows_mouse no\n"
                                     // The tests' own windows float where they ask to be.
                                     "for_window [class=\"^Sketchveil-e2e$\"] floating enable\n"
                                     // The desktop's own key binding, as the program's settings
                                     // window offers it for this desktop.
                                     "bindsym ctrl+shift+d exec "
                                  << program_ << " --action toggleOverlay\n";
            launch(compositorProcess_, "compositor", {"sway", "-d", "-c", config},
                   {{"WLR_BACKENDS", "x11"}, {"WLR_RENDERER", "pixman"}});
            const std::regex started("Starting Xwayland on (:[0-9]+)"),
                running("Running compositor on wayland display '([^']+)'");
            eventually(
                [&] {
                    innerDisplay_ = findInFile(dir_.path() + "/compositor.log", started);
                    return !innerDisplay_.empty() || !compositorProcess_.running();
                },
                20s);
            // sway names its Wayland display only after XWayland's: native clients need it.
            eventually(
                [&] {
                    waylandDisplay_ = findInFile(dir_.path() + "/compositor.log", running);
                    return !waylandDisplay_.empty() || !compositorProcess_.running();
                },
                20s);
            break;
        }
        case Compositor::kwin: {
            startBus(bus_, "bus", "DBUS_SESSION_BUS_ADDRESS");
            // kwin_wayland carries a file capability that some containers refuse to execute; a
            // plain copy runs anywhere. It starts the given program once XWayland is up, with
            // XWayland's display in its environment.
            const std::string kwin = dir_.path() + "/kwin_wayland";
            std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);
            const std::string script = dir_.path() + "/report-display";
            std::ofstream(script) << "#!/bin/sh\necho \"$DISPLAY\" > " << report << ".new && mv "
                                  << report << ".new " << report << "\n";
            for (const auto& file : {kwin, script}) {
                std::filesystem::permissions(file, std::filesystem::perms::owner_all |
                                                       std::filesystem::perms::group_read |
                                                       std::filesystem::perms::group_exec |
                                                       std::filesystem::perms::others_read |
                                                       std::filesystem::perms::others_exec);
            }
            if (user_) dir_.giveTo(*user_);
            launch(compositorProcess_, "compositor",
                   {kwin, "--x11-display", outer_.display(), "--xwayland", "--width", w, "--height",
                    h, "--socket", "wayland-sv", "--no-lockscreen", script},
                   {{"LIBGL_ALWAYS_SOFTWARE", "1"}});
            eventually(
                [&] {
                    const std::string text = readFile(report);
                    innerDisplay_ = text.substr(0, text.find('\n'));
                    return !innerDisplay_.empty() || !compositorProcess_.running();
                },
                60s);
            if (innerDisplay_.empty()) break;
            // As a Plasma session does: services the bus starts on demand (the desktop portal
            // and KDE's side of it) find the compositor and know whose desktop this is.
            env_["XDG_CURRENT_DESKTOP"] = "KDE";
            if (runCommand({"dbus-update-activation-environment", "WAYLAND_DISPLAY=wayland-sv",
                            "DISPLAY=" + innerDisplay_, "XDG_CURRENT_DESKTOP=KDE",
                            "XDG_SESSION_TYPE=wayland"},
                           env_, 10s, user_) != 0)
                throw std::runtime_error("the session bus took no activation environment");
            break;
        }
        case Compositor::weston: {
            launch(compositorProcess_, "compositor",
                   {"weston", "--backend=x11-backend.so", "--width=" + w, "--height=" + h,
                    "--xwayland", "--use-pixman", "--socket=wayland-sv", "--idle-time=0"});
            // XWayland starts at the first X client; its display is open already.
            const std::regex listening("xserver listening on display (:[0-9]+)");
            eventually(
                [&] {
                    innerDisplay_ = findInFile(dir_.path() + "/compositor.log", listening);
                    return !innerDisplay_.empty() || !compositorProcess_.running();
                },
                20s);
            // weston's X11 back end moves its pointer by the outer pointer's steps, from where
            // its own starts: a step far beyond a corner stops it in that corner, and from then
            // on the two go together.
            syncPointer({0, 0});
            break;
        }
        case Compositor::gnome: {
            // As a GNOME session has them: a system bus (a stand-in, for the services the shell
            // asks there) and a session bus whose services know whose desktop this is.
            env_["XDG_CURRENT_DESKTOP"] = "GNOME";
            startBus(systemBus_, "system-bus", "DBUS_SYSTEM_BUS_ADDRESS");
            startBus(bus_, "bus", "DBUS_SESSION_BUS_ADDRESS");
            launch(compositorProcess_, "compositor",
                   {"gnome-shell", "--nested", "--wayland", "--wayland-display", "wayland-sv"},
                   {{"MUTTER_DEBUG_DUMMY_MODE_SPECS", w + "x" + h}});
            const std::string logFile = dir_.path() + "/compositor.log";
            const std::regex started("Using public X11 display (:[0-9]+)"),
                ready("GNOME Shell started at");
            eventually(
                [&] {
                    return std::regex_search(readFile(logFile), ready) ||
                           !compositorProcess_.running();
                },
                // The shell starts slowly on two busy cores; the wait ends as soon as it has.
                120s);
            innerDisplay_ = findInFile(logFile, started);
            if (innerDisplay_.empty()) break;
            // XWayland lets in only who holds the shell's cookie.
            for (const auto& entry :
                 std::filesystem::directory_iterator(*env_["XDG_RUNTIME_DIR"])) {
                if (entry.path().filename().string().rfind(".mutter-Xwaylandauth.", 0) == 0)
                    env_["XAUTHORITY"] = entry.path().string();
            }
            // As it starts, the shell puts the outer pointer near the bottom right corner but shows
            // its own in the top left one, until the outer pointer first moves: moved here, the
            // two are one before any case's first press. It comes back to the middle rather than
            // to the top left corner, where the shell would open its overview.
            syncPointer({outer_.x().screenRect().w / 2, outer_.x().screenRect().h / 2});
            // The shell starts in the overview, which lies over every window.
            const std::string shell =
                "gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell "
                "--method org.freedesktop.DBus.Properties.";
            const bool left = eventually(
                [&] {
                    return runCommand(
                               {"sh", "-c",
                                shell + "Set org.gnome.Shell OverviewActive '<false>' && " + shell +
                                    "Get org.gnome.Shell OverviewActive | grep -q false"},
                               env_, 20s, user_) == 0;
                },
                90s);
            if (!left) throw std::runtime_error("GNOME Shell stayed in the overview: " + log());
            // Custom keyboard shortcuts are run by the settings daemon's media-keys part, as in
            // a GNOME session.
            launch(mediaKeys_, "media-keys", {"/usr/libexec/gsd-media-keys"},
                   {{"DISPLAY", innerDisplay_}, {"WAYLAND_DISPLAY", "wayland-sv"}});
            break;
        }
    }
    if (innerDisplay_.empty())
        throw std::runtime_error(toString(compositor_) + " did not start XWayland: " + log());
}

void WaylandSession::syncPointer(Pt back) {
    XClient& x = outer_.x();
    x.moveTo(x.screenRect().w - 1, x.screenRect().h - 1);
    x.sync();
    std::this_thread::sleep_for(100ms);
    x.moveTo(back);
    x.sync();
}

void WaylandSession::openInner() {
    // XWayland lets in only the user it runs as; the test reads its windows as its own user.
    EnvChanges env = env_;
    env["DISPLAY"] = innerDisplay_;
    const passwd* self = getpwuid(geteuid());
    const std::vector<std::string> letIn =
        user_ && self
            ? std::vector<std::string>{"xhost", "+si:localuser:" + std::string(self->pw_name)}
            : std::vector<std::string>{"xdpyinfo"};
    if (!eventually([&] { return runCommand(letIn, env, 30s, user_) == 0; }, 60s)) {
        throw std::runtime_error("XWayland on " + innerDisplay_ + " did not answer: " + log());
    }
    inner_ = std::make_unique<XClient>(innerDisplay_);
}

EnvChanges WaylandSession::env() const {
    EnvChanges out = env_;
    out["DISPLAY"] = innerDisplay_;
    // A path, as the program has a runtime directory of its own.
    out["WAYLAND_DISPLAY"] = *env_.at("XDG_RUNTIME_DIR") + "/" + waylandDisplay_;
    return out;
}

}  // namespace sv::e2e
