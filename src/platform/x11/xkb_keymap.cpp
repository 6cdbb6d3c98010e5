#include "platform/x11/xkb_keymap.h"

#include <xkbcommon/xkbcommon-x11.h>

#include <array>
#include <utility>

#include "platform/x11/xcb_util.h"
#include "platform/x11/xcb_xkb.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/key_positions.h"

namespace sv::xkb {

namespace {

// The keycode whose first level on the first layout is `sym`, if any (the lowest one).
std::optional<xkb_keycode_t> keycodeProducing(xkb_keymap* keymap, xkb_keysym_t sym) {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(keymap); key <= xkb_keymap_max_keycode(keymap);
         ++key) {
        const xkb_keysym_t* syms = nullptr;
        const int n = xkb_keymap_key_get_syms_by_level(keymap, key, 0, 0, &syms);
        for (int i = 0; i < n; ++i) {
            if (syms[i] == sym) return key;
        }
    }
    return std::nullopt;
}

std::string utf8(xkb_keysym_t sym) {
    std::array<char, 8> buffer{};
    const int n = xkb_keysym_to_utf8(sym, buffer.data(), buffer.size());
    // n counts the terminating zero; control characters have no label.
    if (n <= 1 || static_cast<unsigned char>(buffer[0]) < 0x20 || buffer[0] == 0x7f) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(n - 1));
}

// The accent a dead key puts on the next letter, as printed on the key.
std::optional<xkb_keysym_t> spacingAccent(xkb_keysym_t dead) {
    static constexpr std::array<std::pair<xkb_keysym_t, xkb_keysym_t>, 10> accents{{
        {XKB_KEY_dead_grave, XKB_KEY_grave},
        {XKB_KEY_dead_acute, XKB_KEY_acute},
        {XKB_KEY_dead_circumflex, XKB_KEY_asciicircum},
        {XKB_KEY_dead_tilde, XKB_KEY_asciitilde},
        {XKB_KEY_dead_macron, XKB_KEY_macron},
        {XKB_KEY_dead_diaeresis, XKB_KEY_diaeresis},
        {XKB_KEY_dead_abovering, XKB_KEY_degree},
        {XKB_KEY_dead_cedilla, XKB_KEY_cedilla},
        {XKB_KEY_dead_caron, XKB_KEY_caron},
        {XKB_KEY_dead_doubleacute, XKB_KEY_doubleacute},
    }};
    for (const auto& [from, to] : accents) {
        if (from == dead) return to;
    }
    return std::nullopt;
}

bool isLetter(xkb_keysym_t sym) {
    return xkb_keysym_to_upper(sym) != xkb_keysym_to_lower(sym);
}

bool isDigit(xkb_keysym_t sym) {
    return sym >= XKB_KEY_0 && sym <= XKB_KEY_9;
}

// The symbol of `key` at `level` of `layout`, NoSymbol when there is none.
xkb_keysym_t symbolAt(xkb_keymap* keymap, xkb_keycode_t key, xkb_layout_index_t layout,
                      xkb_level_index_t level) {
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
    return n >= 1 ? syms[0] : XKB_KEY_NoSymbol;
}

}  // namespace

bool setUp(xcb_connection_t* c) {
    return xkb_x11_setup_xkb_extension(
               c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
               XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr) == 1;
}

bool repeatAsPressesOnly(xcb_connection_t* c) {
    constexpr std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb::Reply<xcb_xkb_per_client_flags_reply_t> r(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    return r && (r->value & flag);
}

std::uint8_t eventBase(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* x = xcb_get_extension_data(c, &xcb_xkb_id);
    return x && x->present ? x->first_event : 0;
}

Context newContext() {
    // The keymap comes from the server, so no include paths or environment defaults.
    return Context(xkb_context_new(static_cast<xkb_context_flags>(
        XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
}

Keymap currentKeymap(xcb_connection_t* c, xkb_context* context) {
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (device < 0) return nullptr;
    return Keymap(xkb_x11_keymap_new_from_device(context, c, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

xkb_layout_index_t currentGroup(xcb_connection_t* c, xkb_keymap* keymap) {
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (device < 0 || !keymap) return 0;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, c, device);
    if (!state) return 0;
    const xkb_layout_index_t group = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(state);
    return group;
}

std::optional<xcb_keycode_t> keycodeFor(xkb_keymap* keymap, std::uint32_t keyCode) {
    const KeyPosition* position = keyPositionOf(keyCode);
    if (!position) return std::nullopt;
    xkb_keycode_t key = xkb_keymap_key_by_name(keymap, std::string(position->xkbName).c_str());
    if (key == XKB_KEYCODE_INVALID) {
        const xkb_keysym_t sym =
            xkb_keysym_from_name(std::string(position->usKeysym).c_str(), XKB_KEYSYM_NO_FLAGS);
        if (sym == XKB_KEY_NoSymbol) return std::nullopt;
        key = keycodeProducing(keymap, sym).value_or(XKB_KEYCODE_INVALID);
    }
    if (key == XKB_KEYCODE_INVALID || key < 8 || key > 255) return std::nullopt;
    return static_cast<xcb_keycode_t>(key);
}

std::optional<std::string> keyLabel(std::uint32_t keyCode, xkb_keysym_t unshifted,
                                    xkb_keysym_t shifted) {
    // Enter, Tab, F1, Left and the like are named for what they do, on every layout.
    const auto name = Hotkey::nameOf(keyCode);
    if (!name || name->size() > 1) return std::nullopt;
    // French layouts put accented letters and signs on the digit row, the digits shifted: the
    // keys are printed with both, and the digit is what reads as a shortcut.
    if (isDigit(unshifted)) return utf8(unshifted);
    if (isDigit(shifted) && isDigit(static_cast<xkb_keysym_t>((*name)[0]))) return utf8(shifted);
    if (isLetter(unshifted)) return utf8(xkb_keysym_to_upper(unshifted));
    if (const auto accent = spacingAccent(unshifted)) return utf8(*accent);
    std::string text = utf8(unshifted);
    if (text.empty() || text == " ") return std::nullopt;
    return text;
}

KeyboardLayout::KeyboardLayout(xcb_connection_t* c) : c_(c) {
    if (!c_ || !setUp(c_)) return;
    eventBase_ = eventBase(c_);
    context_ = newContext();
    // Qt asks for these on the same connection already; asking again keeps the labels right
    // should it ever stop. A switch between the layouts of one keymap is a group change.
    // Only the group's part of the state: the selection is per connection, and Qt's own
    // choice of state details stays as it is.
    const std::uint16_t whole =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const std::uint16_t allMapParts = 0xff;
    xcb_xkb_select_events_details_t details{};
    details.affectState = XCB_XKB_STATE_PART_GROUP_STATE;
    details.stateDetails = XCB_XKB_STATE_PART_GROUP_STATE;
    xcb_xkb_select_events_aux(c_, XCB_XKB_ID_USE_CORE_KBD, whole | XCB_XKB_EVENT_TYPE_STATE_NOTIFY,
                              0, whole, allMapParts, allMapParts, &details);
    xcb_flush(c_);
}

std::optional<std::string> KeyboardLayout::label(std::uint32_t keyCode) {
    if (!context_) return std::nullopt;
    if (stale_) {
        if (auto keymap = currentKeymap(c_, context_.get())) keymap_ = std::move(keymap);
        group_ = currentGroup(c_, keymap_.get());
        stale_ = false;
    }
    if (!keymap_) return std::nullopt;
    return keyLabelOn(keymap_.get(), group_, keyCode);
}

std::optional<std::string> keyLabelOn(xkb_keymap* keymap, xkb_layout_index_t layout,
                                      std::uint32_t keyCode) {
    const auto key = keycodeFor(keymap, keyCode);
    if (!key) return std::nullopt;
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, *key);
    if (layouts == 0) return std::nullopt;
    // A key with fewer layouts than the keymap takes its first, as the server does.
    if (layout >= layouts) layout = 0;
    return keyLabel(keyCode, symbolAt(keymap, *key, layout, 0), symbolAt(keymap, *key, layout, 1));
}

bool KeyboardLayout::handle(const xcb_generic_event_t* event) {
    if (eventBase_ == 0 || (event->response_type & 0x7f) != eventBase_) return false;
    // Every XKB event starts like this one: the XKB event type follows response_type.
    const auto* any = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
    switch (any->xkbType) {
        case XCB_XKB_NEW_KEYBOARD_NOTIFY:
        case XCB_XKB_MAP_NOTIFY:
            stale_ = true;
            return true;
        case XCB_XKB_STATE_NOTIFY:
            if (!(any->changed & XCB_XKB_STATE_PART_GROUP_STATE) || any->group == group_)
                return false;
            group_ = any->group;
            return true;
        default:
            return false;
    }
}

}  // namespace sv::xkb
