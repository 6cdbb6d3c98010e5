#pragma once

#include <optional>
#include <string>

#include "shortcuts/hotkey.h"

namespace sv {

// The combination in the freedesktop shortcuts notation the GlobalShortcuts portal takes as a
// preferred trigger: "CTRL+SHIFT+d", the key named by the keysym its position gives on a US
// layout; with Shift on a key that is not a letter, the shifted symbol ("CTRL+exclam" for
// Ctrl+Shift+1). None for a key without one.
std::optional<std::string> xdgTrigger(const Hotkey& hotkey);

}  // namespace sv
