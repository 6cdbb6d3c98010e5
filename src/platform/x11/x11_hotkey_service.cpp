#include "platform/x11/x11_hotkey_service.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/x11/xcb_util.h"
#include "platform/x11/xcb_xkb.h"
#include "platform/x11/xkb_keymap.h"
#include "shortcuts/key_positions.h"

namespace sv {

namespace {

using XkbContext = xkb::Context;
using XkbKeymap = xkb::Keymap;

constexpr std::uint16_t kMod1 = XCB_MOD_MASK_1;
constexpr std::uint16_t kMod4 = XCB_MOD_MASK_4;

// Within a grab every press and release of the key reaches the grabbing client. A held key
// repeats as presses alone where the server can be asked to; elsewhere X auto-repeat comes as a
// release and a press with the same time stamp (the test Qt itself uses), though a keyboard or a
// script that sends two presses of a key in one millisecond looks the same.
constexpr KeyRepeat::Rule kRepeatsAsPresses{.gap = 0, .seesEveryEvent = true};
constexpr KeyRepeat::Rule kRepeatsAsReleaseAndPress{.gap = 1, .seesEveryEvent = true};

// The name a key goes by in the hot-key service's repeat filter.
std::string keyName(xcb_keycode_t keycode) {
    return std::to_string(keycode);
}

bool keyCarries(xkb_keymap* keymap, xkb_keycode_t key, xkb_keysym_t wanted) {
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, key);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, key, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int n = xkb_keymap_key_get_syms_by_level(keymap, key, layout, level, &syms);
            for (int i = 0; i < n; ++i) {
                if (syms[i] == wanted) return true;
            }
        }
    }
    return false;
}

class X11HotkeyService final : public HotkeyService, public QAbstractNativeEventFilter {
public:
    X11HotkeyService(xcb_connection_t* connection, xcb_window_t root, XkbContext context,
                     std::uint8_t xkbEventBase, bool repeatsAsPresses)
        : HotkeyService(repeatsAsPresses ? kRepeatsAsPresses : kRepeatsAsReleaseAndPress),
          connection_(connection),
          root_(root),
          context_(std::move(context)),
          xkbEventBase_(xkbEventBase) {
        reloadKeyboard();
        // Qt asks for the first two on the same connection already; asking again keeps this
        // working should it ever stop. Key names can change after the map (xkbcomp sends them
        // last), hence the names too.
        const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_MAP_NOTIFY |
                                     XCB_XKB_EVENT_TYPE_NAMES_NOTIFY;
        const std::uint16_t allMapParts = 0xff;
        xcb_xkb_select_events(connection_, XCB_XKB_ID_USE_CORE_KBD, events, 0, events, allMapParts,
                              allMapParts, nullptr);
        xcb_flush(connection_);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11HotkeyService() override {
        if (!QCoreApplication::instance()) return;  // the connection has gone with the app
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (auto& [handle, r] : registrations_)
            ungrab(r);
        xcb_flush(connection_);
    }

    bool valid() const { return keymap_ != nullptr; }

    using HotkeyService::registerHotkey;
    std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number,
                                         const HotkeyPurpose&) override {
        Registration r{hotkey, number, std::nullopt, 0};
        if (!grab(r)) return std::nullopt;
        const Handle handle = nextHandle_++;
        registrations_.emplace(handle, r);
        return handle;
    }

    bool isActive(Handle handle) const override {
        const auto it = registrations_.find(handle);
        return it != registrations_.end() && it->second.keycode.has_value();
    }

    void unregisterHotkey(Handle handle) override {
        const auto it = registrations_.find(handle);
        if (it == registrations_.end()) return;
        ungrab(it->second);
        xcb_flush(connection_);
        inactive_.erase(handle);
        registrations_.erase(it);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t type = event->response_type & 0x7f;
        const bool synthetic = (event->response_type & 0x80) != 0;
        switch (type) {
            case XCB_KEY_PRESS:
                return !synthetic &&
                       keyPressed(*reinterpret_cast<const xcb_key_press_event_t*>(event));
            case XCB_KEY_RELEASE:
                if (!synthetic) {
                    keyReleased(*reinterpret_cast<const xcb_key_release_event_t*>(event));
                }
                return false;
            case XCB_MAPPING_NOTIFY: {
                const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
                if (mapping->request != XCB_MAPPING_POINTER) scheduleRegrab();
                return false;
            }
            default:
                break;
        }
        if (xkbEventBase_ != 0 && type == xkbEventBase_) {
            // Every XKB event starts like this one: the XKB event type follows response_type.
            const auto* xkb = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event);
            switch (xkb->xkbType) {
                case XCB_XKB_NEW_KEYBOARD_NOTIFY:
                case XCB_XKB_MAP_NOTIFY:
                case XCB_XKB_NAMES_NOTIFY:
                    scheduleRegrab();
                    break;
                default:
                    break;
            }
        }
        return false;
    }

private:
    struct Registration {
        Hotkey hotkey;
        std::uint32_t number;
        // What is grabbed now; none while the key has no keycode or the grab was refused
        // after a keyboard change.
        std::optional<xcb_keycode_t> keycode;
        std::uint16_t mask;
    };

    std::uint16_t maskFor(std::uint32_t mods) const {
        std::uint16_t mask = 0;
        if (mods & Hotkey::controlKey) mask |= XCB_MOD_MASK_CONTROL;
        if (mods & Hotkey::shiftKey) mask |= XCB_MOD_MASK_SHIFT;
        if (mods & Hotkey::optionKey) mask |= altMask_;
        if (mods & Hotkey::cmdKey) mask |= superMask_;
        return mask;
    }

    bool alreadyGrabbed(xcb_keycode_t keycode, std::uint16_t mask) const {
        for (const auto& [handle, r] : registrations_) {
            if (r.keycode == keycode && r.mask == mask) return true;
        }
        return false;
    }

    // Grabs the registration's combination under every combination of lock modifiers, so that
    // Caps Lock or Num Lock being on does not hide it. All or nothing.
    bool grab(Registration& r) {
        const auto keycode = xkb::keycodeFor(keymap_.get(), r.hotkey.keyCode);
        if (!keycode) return false;
        const std::uint16_t mask = maskFor(r.hotkey.mods);
        // Grabbing a combination twice would silently succeed and leave one of them dead.
        if (alreadyGrabbed(*keycode, mask)) return false;
        if (!grabCombinations(*keycode, mask, {})) {
            xcb_flush(connection_);
            return false;
        }
        r.keycode = keycode;
        r.mask = mask;
        return true;
    }

    void ungrab(Registration& r) {
        if (!r.keycode) return;
        for (const std::uint16_t locks : lockCombinations_) {
            xcb_ungrab_key(connection_, *r.keycode, root_, r.mask | locks);
        }
        r.keycode.reset();
    }

    // Reads the keymap and the modifier mapping. Keeps the previous ones when the server
    // cannot be read.
    void reloadKeyboard() {
        if (auto keymap = xkb::currentKeymap(connection_, context_.get()))
            keymap_ = std::move(keymap);
        if (!keymap_) return;

        std::uint16_t alt = 0, super = 0, numLock = 0, scrollLock = 0;
        const xcb::Reply<xcb_get_modifier_mapping_reply_t> mapping{xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr)};
        if (mapping) {
            const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
            const int perModifier = mapping->keycodes_per_modifier;
            // Shift, Lock and Control are fixed; only Mod1…Mod5 vary between keyboards.
            for (int mod = 3; mod < 8; ++mod) {
                const auto bit = static_cast<std::uint16_t>(1u << mod);
                for (int i = 0; i < perModifier; ++i) {
                    const xcb_keycode_t key = keycodes[mod * perModifier + i];
                    if (key == 0) continue;
                    auto claim = [&](std::uint16_t& mask, xkb_keysym_t sym) {
                        if (mask == 0 && keyCarries(keymap_.get(), key, sym)) mask = bit;
                    };
                    claim(alt, XKB_KEY_Alt_L);
                    claim(super, XKB_KEY_Super_L);
                    claim(numLock, XKB_KEY_Num_Lock);
                    claim(scrollLock, XKB_KEY_Scroll_Lock);
                }
            }
        }
        altMask_ = alt ? alt : kMod1;
        superMask_ = super ? super : kMod4;

        // A lock that shares a bit with a modifier of ours cannot be ignored in matching.
        const std::uint16_t used =
            XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | altMask_ | superMask_;
        std::vector<std::uint16_t> locks{XCB_MOD_MASK_LOCK};
        for (const std::uint16_t m : {numLock, scrollLock}) {
            if (m != 0 && (m & used) == 0 && (m & XCB_MOD_MASK_LOCK) == 0) locks.push_back(m);
        }
        lockMask_ = 0;
        lockCombinations_.clear();
        for (std::size_t subset = 0; subset < (std::size_t{1} << locks.size()); ++subset) {
            std::uint16_t combination = 0;
            for (std::size_t i = 0; i < locks.size(); ++i) {
                if (subset & (std::size_t{1} << i)) combination |= locks[i];
            }
            if (std::find(lockCombinations_.begin(), lockCombinations_.end(), combination) ==
                lockCombinations_.end()) {
                lockCombinations_.push_back(combination);
            }
            lockMask_ |= combination;
        }
    }

    // A keyboard change comes as a burst of notifications; one re-grab after the burst does.
    void scheduleRegrab() {
        if (regrabPending_) return;
        regrabPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { regrab(); }, Qt::QueuedConnection);
    }

    // Keycodes and modifier bits may both have moved. A registration that resolves as before is
    // left alone: a keyboard change fires at the first key of a new device, and its next keys
    // would reach the focused window if the grab were released meanwhile. One that moved is
    // grabbed under its new combination before the old one is released. A key that no longer
    // resolves, or whose grab is now refused, stays registered without a grab and is tried again
    // at the next change.
    void regrab() {
        regrabPending_ = false;
        const std::vector<std::uint16_t> oldLocks = lockCombinations_;
        reloadKeyboard();
        const bool locksMoved = oldLocks != lockCombinations_;

        using Combination = std::pair<xcb_keycode_t, std::uint16_t>;
        std::set<Combination> before;
        for (const auto& [handle, r] : registrations_) {
            if (!r.keycode) continue;
            for (const std::uint16_t locks : oldLocks)
                before.insert({*r.keycode, static_cast<std::uint16_t>(r.mask | locks)});
        }

        std::set<Combination> after, taken;
        for (auto& [handle, r] : registrations_) {
            const auto keycode = xkb::keycodeFor(keymap_.get(), r.hotkey.keyCode);
            const std::uint16_t mask = maskFor(r.hotkey.mods);
            // Two shortcuts may land on one combination now; the first one keeps it.
            const bool duplicate = keycode && !taken.insert({*keycode, mask}).second;
            if (!keycode || duplicate) {
                r.keycode.reset();
                continue;
            }
            if (!(r.keycode == keycode && r.mask == mask && !locksMoved)) {
                r.keycode.reset();
                if (grabCombinations(*keycode, mask, before)) {
                    r.keycode = keycode;
                    r.mask = mask;
                }
            }
            if (!r.keycode) continue;
            for (const std::uint16_t locks : lockCombinations_)
                after.insert({*r.keycode, static_cast<std::uint16_t>(r.mask | locks)});
        }
        for (const auto& [keycode, modifiers] : before) {
            if (!after.count({keycode, modifiers}))
                xcb_ungrab_key(connection_, keycode, root_, modifiers);
        }
        xcb_flush(connection_);
        std::set<Handle> inactive;
        for (const auto& [handle, r] : registrations_) {
            if (!r.keycode) inactive.insert(handle);
        }
        if (inactive != inactive_) {
            inactive_ = std::move(inactive);
            emit activeChanged();
        }
    }

    // Grabs a combination under every lock combination, all or nothing. Combinations in `held`
    // are this client's already (grabbing them again changes nothing) and are not rolled back.
    // Ungrabbing touches only this client's grabs, so the combinations another client owns
    // stay with it.
    bool grabCombinations(xcb_keycode_t keycode, std::uint16_t mask,
                          const std::set<std::pair<xcb_keycode_t, std::uint16_t>>& held) {
        std::vector<std::pair<std::uint16_t, xcb_void_cookie_t>> cookies;
        for (const std::uint16_t locks : lockCombinations_) {
            const auto modifiers = static_cast<std::uint16_t>(mask | locks);
            cookies.emplace_back(modifiers,
                                 xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
        bool refused = false;
        for (const auto& [modifiers, cookie] : cookies) {
            if (xcb::Reply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)})
                refused = true;
        }
        if (!refused) return true;
        for (const auto& [modifiers, cookie] : cookies) {
            if (!held.count({keycode, modifiers}))
                xcb_ungrab_key(connection_, keycode, root_, modifiers);
        }
        return false;
    }

    const Registration* match(xcb_keycode_t keycode, std::uint16_t state) const {
        const auto mask = static_cast<std::uint16_t>(state & ~lockMask_ & 0xff);
        for (const auto& [handle, r] : registrations_) {
            if (r.keycode == keycode && r.mask == mask) return &r;
        }
        return nullptr;
    }

    // Grabbed keys are reported to the grab window, the root; nothing of Qt's lives there.
    bool keyPressed(const xcb_key_press_event_t& e) {
        if (e.event != root_) return false;
        const Registration* r = match(e.detail, e.state);
        if (!r) return false;
        if (!grabKey_) grabKey_ = e.detail;
        reportPress(keyName(e.detail), r->number, e.time);
        return true;
    }

    void keyReleased(const xcb_key_release_event_t& e) {
        if (e.event != root_) return;
        reportRelease(keyName(e.detail), e.time);
        if (grabKey_ == e.detail) {
            // The active grab ends with the key that started it: releases of other keys still
            // down go to the focused window from now on and would never reach us.
            grabKey_.reset();
            forgetKeysBut(keyName(e.detail));
        }
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    XkbContext context_;
    XkbKeymap keymap_;
    std::uint8_t xkbEventBase_;

    std::uint16_t altMask_ = XCB_MOD_MASK_1;
    std::uint16_t superMask_ = XCB_MOD_MASK_4;
    std::uint16_t lockMask_ = XCB_MOD_MASK_LOCK;
    std::vector<std::uint16_t> lockCombinations_{0, XCB_MOD_MASK_LOCK};

    std::map<Handle, Registration> registrations_;
    std::set<Handle> inactive_;  // registered, but without a grab since a keyboard change
    Handle nextHandle_ = 1;
    bool regrabPending_ = false;

    std::optional<xcb_keycode_t> grabKey_;  // the key whose press started the active grab
};

}  // namespace

std::unique_ptr<HotkeyService> createX11HotkeyService() {
    xcb_connection_t* c = xcb::connection();
    if (!c || !xkb::setUp(c)) return nullptr;
    const xcb_window_t root = xcb::rootWindow(c);
    if (root == XCB_WINDOW_NONE) return nullptr;
    const std::uint8_t xkbEventBase = xkb::eventBase(c);
    auto context = xkb::newContext();
    if (!context) return nullptr;
    const bool repeatsAsPresses = xkb::repeatAsPressesOnly(c);
    auto service = std::make_unique<X11HotkeyService>(c, root, std::move(context), xkbEventBase,
                                                      repeatsAsPresses);
    if (!service->valid()) return nullptr;
    return service;
}

std::optional<std::uint32_t> hotkeyKeyCodeForX11Keycode(std::uint32_t x11Keycode) {
    xcb_connection_t* c = xcb::connection();
    if (!c || !xkb::setUp(c)) return std::nullopt;
    const auto context = xkb::newContext();
    if (!context) return std::nullopt;
    const auto keymap = xkb::currentKeymap(c, context.get());
    if (!keymap) return std::nullopt;
    if (const char* name = xkb_keymap_key_get_name(keymap.get(), x11Keycode)) {
        if (const KeyPosition* position = keyPositionWithXkbName(name)) return position->code;
    }
    // The key may carry another name with one of ours as an alias.
    for (const KeyPosition& key : keyPositions) {
        if (const auto keycode = xkb::keycodeFor(keymap.get(), key.code); keycode == x11Keycode) {
            return key.code;
        }
    }
    return std::nullopt;
}

}  // namespace sv
