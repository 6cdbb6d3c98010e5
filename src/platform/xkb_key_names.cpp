/*
 * Translates between numeric key codes and XKB key names in both directions, using one constant
 * table. Each lookup scans the rows in order and returns the other half of the first match, or an
 * empty optional when no row matches. Nothing here changes after compilation, so the two functions
 * can be called in any order.
 */
#include "platform/xkb_key_names.h"

#include <array>

namespace sv {

namespace {

struct KeyPosition {
    std::uint32_t keyCode;
    std::string_view xkbName;
};

// One row per entry of Hotkey::named, in the same order.
// clang-format off
constexpr std::array<KeyPosition, 73> positions{{
    // Letters.
    {0, "AC01"},   {1, "AC02"},   {2, "AC03"},   {3, "AC04"},   {4, "AC06"},   {5, "AC05"},
    {6, "AB01"},   {7, "AB02"},   {8, "AB03"},   {9, "AB04"},   {11, "AB05"},  {12, "AD01"},
    {13, "AD02"},  {14, "AD03"},  {15, "AD04"},  {16, "AD06"},  {17, "AD05"},  {31, "AD09"},
    {32, "AD07"},  {34, "AD08"},  {35, "AD10"},  {37, "AC09"},  {38, "AC07"},  {40, "AC08"},
    {45, "AB06"},  {46, "AB07"},
    // Digits.
    {18, "AE01"},  {19, "AE02"},  {20, "AE03"},  {21, "AE04"},  {22, "AE06"},  {23, "AE05"},
    {25, "AE09"},  {26, "AE07"},  {28, "AE08"},  {29, "AE10"},
    // Punctuation.
    {24, "AE12"},  {27, "AE11"},  {30, "AD12"},  {33, "AD11"},  {39, "AC11"},  {41, "AC10"},
    {42, "BKSL"},  {43, "AB08"},  {44, "AB10"},  {47, "AB09"},  {50, "TLDE"},
    // Editing keys.
    {36, "RTRN"},  {48, "TAB"},   {49, "SPCE"},  {51, "BKSP"},  {53, "ESC"},   {117, "DELE"},
    // Function keys.
    {122, "FK01"}, {120, "FK02"}, {99, "FK03"},  {118, "FK04"}, {96, "FK05"},  {97, "FK06"},
    {98, "FK07"},  {100, "FK08"}, {101, "FK09"}, {109, "FK10"}, {103, "FK11"}, {111, "FK12"},
    // Navigation.
    {123, "LEFT"}, {124, "RGHT"}, {125, "DOWN"}, {126, "UP"},   {115, "HOME"}, {119, "END"},
    {116, "PGUP"}, {121, "PGDN"},
}};
// clang-format on

}  // namespace

// The view points at a string literal in the table, so it stays valid for the whole run. Codes do
// not follow the key positions: 4 gives AC06 while 5 gives AC05.
std::optional<std::string_view> xkbNameForKeyCode(std::uint32_t keyCode) {
    for (const KeyPosition& p : positions) {
        if (p.keyCode == keyCode) return p.xkbName;
    }
    return std::nullopt;
}

// The whole name must match, including case. Code 0 is a real result (AC01), so callers must test
// the optional itself and not the number in it.
std::optional<std::uint32_t> keyCodeForXkbName(std::string_view xkbName) {
    for (const KeyPosition& p : positions) {
        if (p.xkbName == xkbName) return p.keyCode;
    }
    return std::nullopt;
}

}  // namespace sv
