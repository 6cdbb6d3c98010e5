#include "platform/portal/xdg_trigger.h"

#include "shortcuts/key_positions.h"

namespace sv {

std::optional<std::string> xdgTrigger(const Hotkey& hotkey) {
    const KeyPosition* key = keyPositionOf(hotkey.keyCode);
    if (!key) return std::nullopt;
    // A trigger names the symbol the keys give, and desktops match Ctrl+Shift+1 as Ctrl and
    // "!", Shift spent on the symbol.
    const bool shifted = (hotkey.mods & Hotkey::shiftKey) != 0 && !key->usShifted.empty();
    const std::uint32_t mods = shifted ? hotkey.mods & ~Hotkey::shiftKey : hotkey.mods;
    return modifierPrefix(mods, &ModifierKey::xdg) +
           std::string(shifted ? key->usShifted : key->usKeysym);
}

}  // namespace sv
