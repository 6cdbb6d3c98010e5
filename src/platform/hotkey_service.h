#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>

#include "shortcuts/hotkey.h"

namespace sv {

// System-wide hot keys. The controller's logic (numbers, actions, failures) lives above this;
// a back end only grabs combinations and reports presses by number.
class HotkeyService : public QObject {
    Q_OBJECT
public:
    using Handle = std::uint64_t;

    using QObject::QObject;
    ~HotkeyService() override = default;

    // Grabs the combination so that a press anywhere reports `number`. None when the system
    // refuses it: another client owns it, the key has no keycode on this keyboard, or this
    // process already holds the same combination.
    virtual std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number) = 0;
    virtual void unregisterHotkey(Handle handle) = 0;
    // Whether a registered hot key holds its key now: a keyboard change can take its key away
    // (and give it back) while it stays registered.
    virtual bool isActive(Handle) const { return true; }

signals:
    // Some registered hot key became active or inactive.
    void activeChanged();
    // Emitted from the platform's event dispatch; receivers connect queued.
    void pressed(std::uint32_t number);
};

// Grabs nothing and refuses nothing: every platform without a back end, headless tests included.
class NullHotkeyService final : public HotkeyService {
public:
    using HotkeyService::HotkeyService;
    std::optional<Handle> registerHotkey(const Hotkey&, std::uint32_t) override { return next_++; }
    void unregisterHotkey(Handle) override {}

private:
    Handle next_ = 1;
};

// The X11 back end on the xcb platform, the null one elsewhere.
std::unique_ptr<HotkeyService> createHotkeyService();

}  // namespace sv
