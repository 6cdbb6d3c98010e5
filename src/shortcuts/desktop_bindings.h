#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shortcuts/hotkey.h"

namespace sv::desktop {

// Key bindings of the desktop's own that run "sketchveil --action ID": the way to global
// shortcuts where the program's own (X key grabs) see keys only while an X window has the
// focus. Pure text work; running gsettings is the caller's.

// One action with its shortcut text from the settings.
struct Binding {
    std::string id;
    std::string label;
    std::string shortcut;
};

// The Wayland desktops whose own ways to run "--action" differ.
enum class Desktop {
    gnome,   // custom keyboard shortcuts in GNOME's settings
    sway,    // bindsym lines in its configuration file
    weston,  // no key can run a command; a panel launcher can
    other,   // unknown: a configuration file, as sway and i3 have, is the best guess
};

// What says which desktop runs: XDG_CURRENT_DESKTOP (names separated by ':'),
// XDG_SESSION_DESKTOP, whether SWAYSOCK is set, and the name of the process that owns the
// Wayland display's socket.
struct DesktopHints {
    std::string currentDesktop;
    std::string sessionDesktop;
    bool swaySocket = false;
    std::string compositor;
};
// The desktop the hints name, the desktop variables first (ignoring case); `other` when none
// names a known one.
Desktop desktopOf(const DesktopHints& hints);

// The shell word for `program`: as it is when it holds only safe characters, else in single
// quotes.
std::string shellWord(std::string_view program);

// "ctrl+shift+d", as sway's and i3's bindsym take it; none for a shortcut that does not parse.
std::optional<std::string> swayKeys(const Hotkey& hotkey);
// "<Control><Shift>d", as GNOME's key bindings take it; none likewise.
std::optional<std::string> gnomeAccelerator(const Hotkey& hotkey);

// "bindsym ctrl+shift+d exec sketchveil --action toggleOverlay", one line per action that has
// a usable shortcut, in table order.
std::vector<std::string> swayLines(const std::vector<Binding>& bindings, std::string_view program);

// A section for weston.ini that puts a button on weston's panel running
// "PROGRAM --action toggleOverlay" with `icon` (a PNG file): weston cannot bind a key to a
// command. weston splits the command at spaces and knows no quotes.
std::vector<std::string> westonLauncherLines(std::string_view program, std::string_view icon);

// GNOME's custom keyboard shortcuts (org.gnome.settings-daemon.plugins.media-keys): a list of
// dconf paths, each with a name, a command and a binding. Ours, and only ours, live under
// this prefix, one per action id.
inline constexpr std::string_view gnomeListPath =
    "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/";
std::string gnomePathOf(std::string_view id);
bool isOurs(std::string_view path);

struct GnomeEntry {
    std::string path;
    std::string name;
    std::string command;
    std::string binding;
};
std::vector<GnomeEntry> gnomeEntries(const std::vector<Binding>& bindings,
                                     std::string_view program);

// The list after adding ours: every entry that is not ours stays where it was, then ours in
// table order. And the list with ours taken out.
std::vector<std::string> withOurs(const std::vector<std::string>& current,
                                  const std::vector<GnomeEntry>& ours);
std::vector<std::string> withoutOurs(const std::vector<std::string>& current);

// GVariant text of a string array, as gsettings prints and takes it: "['/a/', '/b/']",
// "@as []". None for text that is not one.
std::optional<std::vector<std::string>> parseStringList(std::string_view text);
std::string formatStringList(const std::vector<std::string>& items);
// A GVariant string literal: "'text'" with quotes and backslashes escaped.
std::string quoted(std::string_view text);

}  // namespace sv::desktop
