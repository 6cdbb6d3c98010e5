/*
 * Holds the constant tables behind the shortcut notations, one row per key position and one per
 * modifier, with the lookups over them. Lookups scan from the first row and return pointers into
 * the table, which stay valid for the whole run. The array type fixes the row count: an extra row
 * does not compile, while a missing one leaves a blank last row whose code 0 equals that of A.
 */
#include "shortcuts/key_positions.h"

#include "shortcuts/hotkey.h"

namespace sv {

// The order is the notation's: where two rows could both match (a keymap that puts two
// positions on one key), the first wins.
// clang-format off
const KeyPositions keyPositions{{
    // Letters.
    {"A", 0, "AC01", "a", ""},    {"S", 1, "AC02", "s", ""},    {"D", 2, "AC03", "d", ""},
    {"F", 3, "AC04", "f", ""},    {"H", 4, "AC06", "h", ""},    {"G", 5, "AC05", "g", ""},
    {"Z", 6, "AB01", "z", ""},    {"X", 7, "AB02", "x", ""},    {"C", 8, "AB03", "c", ""},
    {"V", 9, "AB04", "v", ""},    {"B", 11, "AB05", "b", ""},   {"Q", 12, "AD01", "q", ""},
    {"W", 13, "AD02", "w", ""},   {"E", 14, "AD03", "e", ""},   {"R", 15, "AD04", "r", ""},
    {"Y", 16, "AD06", "y", ""},   {"T", 17, "AD05", "t", ""},   {"O", 31, "AD09", "o", ""},
    {"U", 32, "AD07", "u", ""},   {"I", 34, "AD08", "i", ""},   {"P", 35, "AD10", "p", ""},
    {"L", 37, "AC09", "l", ""},   {"J", 38, "AC07", "j", ""},   {"K", 40, "AC08", "k", ""},
    {"N", 45, "AB06", "n", ""},   {"M", 46, "AB07", "m", ""},
    // Digits.
    {"1", 18, "AE01", "1", "exclam"},      {"2", 19, "AE02", "2", "at"},
    {"3", 20, "AE03", "3", "numbersign"},  {"4", 21, "AE04", "4", "dollar"},
    {"6", 22, "AE06", "6", "asciicircum"}, {"5", 23, "AE05", "5", "percent"},
    {"9", 25, "AE09", "9", "parenleft"},   {"7", 26, "AE07", "7", "ampersand"},
    {"8", 28, "AE08", "8", "asterisk"},    {"0", 29, "AE10", "0", "parenright"},
    // Punctuation.
    {"=", 24, "AE12", "equal", "plus"},
    {"-", 27, "AE11", "minus", "underscore"},
    {"]", 30, "AD12", "bracketright", "braceright"},
    {"[", 33, "AD11", "bracketleft", "braceleft"},
    {"'", 39, "AC11", "apostrophe", "quotedbl"},
    {";", 41, "AC10", "semicolon", "colon"},
    {"\\", 42, "BKSL", "backslash", "bar"},
    {",", 43, "AB08", "comma", "less"},
    {"/", 44, "AB10", "slash", "question"},
    {".", 47, "AB09", "period", "greater"},
    {"`", 50, "TLDE", "grave", "asciitilde"},
    // Editing keys.
    {"Enter", 36, "RTRN", "Return", ""},        {"Tab", 48, "TAB", "Tab", ""},
    {"Space", 49, "SPCE", "space", ""},         {"Backspace", 51, "BKSP", "BackSpace", ""},
    {"Escape", 53, "ESC", "Escape", ""},        {"Delete", 117, "DELE", "Delete", ""},
    // Function keys.
    {"F1", 122, "FK01", "F1", ""},   {"F2", 120, "FK02", "F2", ""},   {"F3", 99, "FK03", "F3", ""},
    {"F4", 118, "FK04", "F4", ""},   {"F5", 96, "FK05", "F5", ""},    {"F6", 97, "FK06", "F6", ""},
    {"F7", 98, "FK07", "F7", ""},    {"F8", 100, "FK08", "F8", ""},   {"F9", 101, "FK09", "F9", ""},
    {"F10", 109, "FK10", "F10", ""}, {"F11", 103, "FK11", "F11", ""}, {"F12", 111, "FK12", "F12", ""},
    // Navigation.
    {"Left", 123, "LEFT", "Left", ""},   {"Right", 124, "RGHT", "Right", ""},
    {"Down", 125, "DOWN", "Down", ""},   {"Up", 126, "UP", "Up", ""},
    {"Home", 115, "HOME", "Home", ""},   {"End", 119, "END", "End", ""},
    {"PageUp", 116, "PGUP", "Prior", ""}, {"PageDown", 121, "PGDN", "Next", ""},
}};

// Row order decides the order in the texts modifierPrefix builds, so moving a row changes
// canonical shortcuts. The bits must stay distinct, as masks combine them with OR. Several words
// may lead to one bit, but one spelling comes back: "win+d" parses to mask 0x100 and is written
// "Cmd+D".
const std::array<ModifierKey, 4> modifierKeys{{
    {Hotkey::controlKey, {"ctrl", "control", ""}, "Ctrl+", "ctrl+", "<Control>", "CTRL+"},
    {Hotkey::optionKey, {"alt", "option", "opt"}, "Alt+", "mod1+", "<Alt>", "ALT+"},
    {Hotkey::shiftKey, {"shift", "", ""}, "Shift+", "shift+", "<Shift>", "SHIFT+"},
    {Hotkey::cmdKey, {"cmd", "command", "win"}, "Cmd+", "mod4+", "<Super>", "LOGO+"},
}};
// clang-format on

const KeyPosition* keyPositionOf(std::uint32_t code) {
    // The codes are neither sorted nor free of gaps, so the row is searched for, not indexed: 24
    // finds "=", while 10 is in no row and gives null.
    for (const KeyPosition& p : keyPositions) {
        if (p.code == code) return &p;
    }
    return nullptr;
}

// Compares the name exactly, case included, unlike the key names in shortcut text: "AC01" finds A,
// "ac01" gives null.
const KeyPosition* keyPositionWithXkbName(std::string_view xkbName) {
    for (const KeyPosition& p : keyPositions) {
        if (p.xkbName == xkbName) return &p;
    }
    return nullptr;
}

// The member pointer picks the column, so one loop serves every notation: mods 0xA00 with the sway
// column gives "mod1+shift+".
std::string modifierPrefix(std::uint32_t mods, std::string_view ModifierKey::*notation) {
    std::string out;
    for (const ModifierKey& m : modifierKeys) {
        // Bits outside the four rows add nothing, and a mask of 0 gives an empty prefix.
        if (mods & m.bit) out += m.*notation;
    }
    return out;
}

}  // namespace sv
