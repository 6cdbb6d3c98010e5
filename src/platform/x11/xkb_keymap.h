#pragma once

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sv::xkb {

struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

// Makes the XKB extension usable on `c`; false when the server lacks it.
bool setUp(xcb_connection_t* c);
// Has the server send a held key's repeats to `c` as presses alone, without the release it
// otherwise makes up before each; false when it cannot.
bool repeatAsPressesOnly(xcb_connection_t* c);
// The code of XKB's events on `c` (they share one and carry their kind after it); 0 without XKB.
std::uint8_t eventBase(xcb_connection_t* c);
Context newContext();
// The keymap the server holds now; null when it cannot be read.
Keymap currentKeymap(xcb_connection_t* c, xkb_context* context);
// The layout group the core keyboard has in effect now.
xkb_layout_index_t currentGroup(xcb_connection_t* c, xkb_keymap* keymap);

// The X keycode of a shortcut key's position; none when the keyboard has no such key or its
// keycode is beyond what the core protocol can grab. A keymap without the standard key names
// (virtual keyboards upload such maps) is searched for the key that produces the position's
// US-layout symbol instead.
std::optional<xcb_keycode_t> keycodeFor(xkb_keymap* keymap, std::uint32_t keyCode);

// The label a key shows for the shortcut key `keyCode`, from the symbols of its unshifted and
// shifted levels on the layout in use: letters in upper case; on the digit row the digit where
// only the shifted level has one (French layouts); dead keys as their accent. None for keys named
// by what they do rather than by a label (F1, Left, Enter…) and for symbols without a printable
// character.
std::optional<std::string> keyLabel(std::uint32_t keyCode, xkb_keysym_t unshifted,
                                    xkb_keysym_t shifted);

// The label of the shortcut key `keyCode` on `layout` of `keymap` (see keyLabel); none as well
// when the keymap has no such key.
std::optional<std::string> keyLabelOn(xkb_keymap* keymap, xkb_layout_index_t layout,
                                      std::uint32_t keyCode);

// How the keyboard in use labels the shortcut keys. Follows the server's keymap and layout
// group through the XKB events handed to `handle`.
class KeyboardLayout {
public:
    explicit KeyboardLayout(xcb_connection_t* c);

    // The active layout's label for the shortcut key `keyCode`, or none (see keyLabel).
    std::optional<std::string> label(std::uint32_t keyCode);

    // An event from the connection; true when it changed what keys are labelled.
    bool handle(const xcb_generic_event_t* event);

private:
    xcb_connection_t* c_;
    std::uint8_t eventBase_ = 0;
    Context context_;
    Keymap keymap_;
    xkb_layout_index_t group_ = 0;
    bool stale_ = true;  // read the keymap again before the next label
};

}  // namespace sv::xkb
