#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/hotkey_service.h"

namespace sv {

// Global hot keys through key grabs on the X root window. None off the xcb platform or when
// the server lacks XKB.
std::unique_ptr<HotkeyService> createX11HotkeyService();

// The shortcut key code of the key position that produces X keycode `x11Keycode` on the
// current keyboard (QKeyEvent::nativeScanCode() on xcb). None off xcb and for keys that are
// not among the shortcut keys.
std::optional<std::uint32_t> hotkeyKeyCodeForX11Keycode(std::uint32_t x11Keycode);

}  // namespace sv
