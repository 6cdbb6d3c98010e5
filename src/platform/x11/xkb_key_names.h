#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sv {

// The 73 shortcut keys are US key positions. On X11 each position has an XKB key name
// ("AC01" is the A position, "AE01" the 1 position, "UP" the Up arrow) that resolves to a
// keycode on any layout.
std::optional<std::string_view> xkbNameForKeyCode(std::uint32_t keyCode);
std::optional<std::uint32_t> keyCodeForXkbName(std::string_view xkbName);

// The keysym name ("a", "1", "bracketleft", "Prior") the position produces on a US layout
// without modifiers: how a key is found on a keymap that lacks the standard key names.
std::optional<std::string_view> usKeysymNameForKeyCode(std::uint32_t keyCode);

}  // namespace sv
