/*
 * Translates between a shortcut key code, the XKB name of its position and its US keysym name, by
 * scanning one constant table from the top. An unknown key gives nullopt. The views handed out
 * point at string literals, so they stay valid for the whole run. keycodeFor in xkb_keymap.cpp
 * asks for the XKB name first and for the keysym name only when the keymap lacks that one.
 */
#include "platform/x11/xkb_key_names.h"

#include <array>

namespace sv {

namespace {

// `keyCode` is not an X keycode; keycodeFor gets that from the keymap. The rows are not sorted by
// it (46 is followed by 18), so lookups go through them one by one.
struct KeyPosition {
    std::uint32_t keyCode;
    std::string_view xkbName;
    // A keysym's name, not its character: code 33 has "bracketleft", not "[".
    std::string_view usKeysym;  // what the position produces on a US layout, unshifted
};

// One row per entry of Hotkey::named, in the same order.
// clang-format off
constexpr std::array<KeyPosition, 73> positions{{
    // Letters.
    {0, "AC01", "a"},  {1, "AC02", "s"},  {2, "AC03", "d"},  {3, "AC04", "f"},
    {4, "AC06", "h"},  {5, "AC05", "g"},  {6, "AB01", "z"},  {7, "AB02", "x"},
    {8, "AB03", "c"},  {9, "AB04", "v"},  {11, "AB05", "b"},  {12, "AD01", "q"},
    {13, "AD02", "w"},  {14, "AD03", "e"},  {15, "AD04", "r"},  {16, "AD06", "y"},
    {17, "AD05", "t"},  {31, "AD09", "o"},  {32, "AD07", "u"},  {34, "AD08", "i"},
    {35, "AD10", "p"},  {37, "AC09", "l"},  {38, "AC07", "j"},  {40, "AC08", "k"},
    {45, "AB06", "n"},  {46, "AB07", "m"},
    // Digits.
    {18, "AE01", "1"},  {19, "AE02", "2"},  {20, "AE03", "3"},  {21, "AE04", "4"},
    {22, "AE06", "6"},  {23, "AE05", "5"},  {25, "AE09", "9"},  {26, "AE07", "7"},
    {28, "AE08", "8"},  {29, "AE10", "0"},
    // Punctuation.
    {24, "AE12", "equal"},  {27, "AE11", "minus"},  {30, "AD12", "bracketright"},
    {33, "AD11", "bracketleft"},  {39, "AC11", "apostrophe"},  {41, "AC10", "semicolon"},
    {42, "BKSL", "backslash"},  {43, "AB08", "comma"},
    {44, "AB10", "slash"},  {47, "AB09", "period"},  {50, "TLDE", "grave"},
    // Editing keys.
    {36, "RTRN", "Return"},  {48, "TAB", "Tab"},  {49, "SPCE", "space"},  {51, "BKSP", "BackSpace"},
    {53, "ESC", "Escape"},  {117, "DELE", "Delete"},
    // Function keys.
    {122, "FK01", "F1"},  {120, "FK02", "F2"},  {99, "FK03", "F3"},  {118, "FK04", "F4"},
    {96, "FK05", "F5"},  {97, "FK06", "F6"},  {98, "FK07", "F7"},  {100, "FK08", "F8"},
    {101, "FK09", "F9"},  {109, "FK10", "F10"},  {103, "FK11", "F11"},  {111, "FK12", "F12"},
    // Navigation.
    {123, "LEFT", "Left"},  {124, "RGHT", "Right"},  {125, "DOWN", "Down"},  {126, "UP", "Up"},
    {115, "HOME", "Home"},  {119, "END", "End"},  {116, "PGUP", "Prior"},  {121, "PGDN", "Next"},
}};
// clang-format on

}  // namespace

std::optional<std::string_view> xkbNameForKeyCode(std::uint32_t keyCode) {
    for (const KeyPosition& p : positions) {
        if (p.keyCode == keyCode) return p.xkbName;
    }
    return std::nullopt;
}

// Code 0 is a real result, the position "AC01", so callers must test the optional and not the
// number.
std::optional<std::uint32_t> keyCodeForXkbName(std::string_view xkbName) {
    for (const KeyPosition& p : positions) {
        // The match is exact, case included: "AC01" gives 0, "ac01" nothing.
        if (p.xkbName == xkbName) return p.keyCode;
    }
    return std::nullopt;
}

}  // namespace sv

namespace sv {

std::optional<std::string_view> usKeysymNameForKeyCode(std::uint32_t keyCode) {
    for (const KeyPosition& p : positions) {
        if (p.keyCode == keyCode) return p.usKeysym;
    }
    return std::nullopt;
}

}  // namespace sv
