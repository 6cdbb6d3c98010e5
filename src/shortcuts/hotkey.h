#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shortcuts/key_positions.h"

namespace sv {

// A key combination: a modifier mask and a virtual key code. Key codes name physical key
// positions of the US layout, whatever layout is active; the platform layer maps them.
struct Hotkey {
    static constexpr std::uint32_t controlKey = 0x1000;
    static constexpr std::uint32_t optionKey = 0x800;
    static constexpr std::uint32_t shiftKey = 0x200;
    static constexpr std::uint32_t cmdKey = 0x100;
    static constexpr std::uint32_t allModifiers = controlKey | optionKey | shiftKey | cmdKey;

    using NamedKey = KeyPosition;

    std::uint32_t mods = 0;
    std::uint32_t keyCode = 0;

    friend bool operator==(const Hotkey&, const Hotkey&) = default;

    // "Ctrl+Shift+D" and friends; none unless the text names exactly one key and at least one
    // modifier. Modifier words and key names are case-insensitive, pieces may carry spaces.
    // An absent text gives none.
    static std::optional<Hotkey> parse(std::optional<std::string_view> text);

    // Canonical text: modifiers in the order Ctrl, Alt, Shift, Cmd, then the key's name.
    // None when the key code has no name.
    static std::optional<std::string> format(std::uint32_t mods, std::uint32_t keyCode);

    // The keys a shortcut can name: the table of key positions.
    static constexpr const KeyPositions& named = keyPositions;

    // How the keyboard in use labels a key code's position, where that differs from the name
    // in `named` ("Y" for the Z position on a German layout); none keeps the name.
    using KeyLabel = std::function<std::optional<std::string>(std::uint32_t keyCode)>;

    // The shortcut text `text` as a person sees it on their keyboard: written as `format`
    // writes it, the key named by `label`. Keys stay stored by position, so this is for showing
    // only. A text that does not parse is shown as it is.
    static std::string shown(std::string_view text, const KeyLabel& label);

    // The name of a key code in `named`, or none.
    static std::optional<std::string_view> nameOf(std::uint32_t keyCode);
};

}  // namespace sv
