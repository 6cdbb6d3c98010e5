#pragma once

#include <memory>

#include "platform/hotkey_service.h"

namespace sv {

// Global hot keys through key grabs on the X root window. Only valid on the xcb platform.
std::unique_ptr<HotkeyService> createX11HotkeyService();

}  // namespace sv
