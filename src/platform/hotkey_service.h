#pragma once

#include <QObject>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/key_repeat.h"
#include "shortcuts/hotkey.h"

namespace sv {

// What a hot key is for: desktops that own the keys list shortcuts by id and description.
struct HotkeyPurpose {
    std::string id;
    std::string description;
};

// System-wide hot keys. The controller's logic (numbers, actions, failures) lives above this;
// a back end only grabs combinations and reports what its keys do. Which of those presses
// count, a held key firing once, is decided here for every back end.
class HotkeyService : public QObject {
    Q_OBJECT
public:
    using Handle = std::uint64_t;

    explicit HotkeyService(QObject* parent = nullptr) : QObject(parent) {}
    ~HotkeyService() override = default;

    // Grabs the combination so that a press anywhere reports `number`. None when the system
    // refuses it: another client owns it, the key has no keycode on this keyboard, or this
    // process already holds the same combination.
    virtual std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number,
                                                 const HotkeyPurpose& purpose) = 0;
    std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number) {
        return registerHotkey(hotkey, number, HotkeyPurpose{});
    }
    virtual void unregisterHotkey(Handle handle) = 0;
    // Whether a registered hot key holds its key now: a keyboard change can take its key away
    // (and give it back) while it stays registered.
    virtual bool isActive(Handle) const { return true; }

    // Where the desktop, not this program, decides which keys trigger the shortcuts: the
    // combinations registered are only its preference.
    virtual bool desktopOwnsTriggers() const { return false; }
    // The desktop's trigger for each bound purpose id, in its own words ("Ctrl+Shift+D"); an id
    // that is missing or empty has none.
    virtual std::map<std::string, std::string> desktopTriggers() const { return {}; }
    // Whether registering other combinations changes the desktop's triggers.
    virtual bool followsNewCombinations() const { return true; }
    // Whether the desktop has a dialog of its own to change them, and opening it.
    virtual bool canConfigureTriggers() const { return false; }
    virtual void configureTriggers() {}

signals:
    // Some registered hot key became active or inactive, or the desktop's triggers changed.
    void activeChanged();
    // A person pressed the hot key registered under `number`; a held key's repeats are not
    // reported. Emitted from the platform's event dispatch; receivers connect queued.
    void pressed(std::uint32_t number);

protected:
    // `rule` describes how the back end's key events look (see KeyRepeat).
    explicit HotkeyService(KeyRepeat::Rule rule, QObject* parent = nullptr)
        : QObject(parent), repeats_(rule) {}

    // What a back end sees, at `time` on its own clock: a press of `key` (its own name for the
    // key) that stands for the hot key `number`, none when nothing registered has that key
    // now; and a release. Emits `pressed` for a press that is not the key repeating.
    void reportPress(const std::string& key, std::optional<std::uint32_t> number,
                     std::int64_t time);
    void reportRelease(const std::string& key, std::int64_t time) { repeats_.release(key, time); }
    // The releases of every key but `key` will not come (an X grab ended): their next presses
    // count.
    void forgetKeysBut(const std::string& key) { repeats_.forgetAllBut(key); }
    // The keys are new (new bindings): the next press of each counts.
    void forgetKeys() { repeats_.forgetAll(); }

private:
    KeyRepeat repeats_;
};

// Grabs nothing and refuses nothing: every platform without a back end, headless tests included.
class NullHotkeyService final : public HotkeyService {
public:
    using HotkeyService::HotkeyService;
    using HotkeyService::registerHotkey;
    std::optional<Handle> registerHotkey(const Hotkey&, std::uint32_t,
                                         const HotkeyPurpose&) override {
        return next_++;
    }
    void unregisterHotkey(Handle) override {}

private:
    Handle next_ = 1;
};

// In a Wayland session the desktop's GlobalShortcuts portal, falling back to X11 key grabs when
// it is missing or fails; the X11 back end on the xcb platform otherwise; the null one elsewhere.
std::unique_ptr<HotkeyService> createHotkeyService();

}  // namespace sv
