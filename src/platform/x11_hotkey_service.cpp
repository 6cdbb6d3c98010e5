/*
 * Creates no service: the factory always hands back a null pointer.
 */
#include "platform/x11_hotkey_service.h"

namespace sv {

std::unique_ptr<HotkeyService> createX11HotkeyService() { return nullptr; }

}  // namespace sv
