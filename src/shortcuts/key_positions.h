#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

// The shortcut keys: physical key positions of the US layout, whatever layout is active. The
// shortcut notation, the X11 grabs, the portal's triggers and the desktops' own bindings all
// name keys from this one table, so that they cannot disagree about a key.
struct KeyPosition {
    // As shortcuts write it: "A", "1", "[", "PageUp".
    std::string_view name;
    // The key code a Hotkey stores.
    std::uint32_t code;
    // XKB's name of the position ("AC01" is the A position, "AE01" the 1 position, "UP" the Up
    // arrow): it resolves to a keycode on any X keymap that has the standard names.
    std::string_view xkbName;
    // The keysym the position gives on a US layout without modifiers ("a", "1", "bracketleft",
    // "Prior"): what desktops bind by, and how a keymap without the standard names is searched.
    std::string_view usKeysym;
    // The one it gives with Shift where that is another symbol than a capital letter ("exclam"
    // on the 1 position); empty for the rest.
    std::string_view usShifted;
};

using KeyPositions = std::array<KeyPosition, 73>;
extern const KeyPositions keyPositions;

// The row of a key code, or of an XKB key name; null for none of the shortcut keys.
const KeyPosition* keyPositionOf(std::uint32_t code);
const KeyPosition* keyPositionWithXkbName(std::string_view xkbName);

// The modifiers in the order every notation writes them (Ctrl, Alt, Shift, Cmd), with their bit
// in a Hotkey's mask and how each notation names them.
struct ModifierKey {
    std::uint32_t bit;
    // What the shortcut notation accepts, in lower case; empty words fill the rest.
    std::array<std::string_view, 3> words;
    std::string_view shortcut;  // "Ctrl+", as shortcuts write it
    std::string_view sway;      // "ctrl+", as sway's and i3's bindsym take it
    std::string_view gnome;     // "<Control>", as GNOME's accelerators take it
    std::string_view xdg;       // "CTRL+", the freedesktop shortcuts notation of the portal
};

extern const std::array<ModifierKey, 4> modifierKeys;

// The modifiers of `mods`, in order, each as `notation` names it:
// modifierPrefix(mods, &ModifierKey::gnome) is "<Control><Shift>" for Ctrl+Shift.
std::string modifierPrefix(std::uint32_t mods, std::string_view ModifierKey::*notation);

}  // namespace sv
