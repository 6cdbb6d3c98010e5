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
