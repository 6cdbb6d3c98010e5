#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hotkey_service.h"

namespace sv::test {

// Records registrations in order, refuses the combinations it is told to, and injects presses.
// `log` is shared so a test can see the order of hot-key calls against other events.
class FakeHotkeyService final : public HotkeyService {
public:
    explicit FakeHotkeyService(std::vector<std::string>* log = nullptr) : log_(log) {}

    struct Registration {
        Hotkey hotkey;
        std::uint32_t number;
        HotkeyPurpose purpose;
    };

    using HotkeyService::registerHotkey;
    std::optional<Handle> registerHotkey(const Hotkey& hotkey, std::uint32_t number,
                                         const HotkeyPurpose& purpose) override {
        for (const Hotkey& r : refuse) {
            if (r == hotkey) return std::nullopt;
        }
        const Handle h = next_++;
        active[h] = {hotkey, number, purpose};
        registered.push_back({hotkey, number, purpose});
        if (log_) log_->push_back("register " + std::to_string(number));
        return h;
    }

    void unregisterHotkey(Handle handle) override {
        active.erase(handle);
        if (log_) log_->push_back("unregister");
    }

    bool isActive(Handle handle) const override {
        const auto it = active.find(handle);
        if (it == active.end()) return false;
        for (const Hotkey& k : keyless) {
            if (k == it->second.hotkey) return false;
        }
        return true;
    }

    bool desktopOwnsTriggers() const override { return desktop.has_value(); }
    std::map<std::string, std::string> desktopTriggers() const override {
        return desktop.value_or(std::map<std::string, std::string>{});
    }
    bool canConfigureTriggers() const override { return configurable; }
    void configureTriggers() override { ++configured; }

    // As when the desktop changes its keys.
    void setDesktopTriggers(std::map<std::string, std::string> triggers) {
        desktop = std::move(triggers);
        emit activeChanged();
    }

    // As after a keyboard change that takes these combinations' keys away (or gives them back).
    void setKeyless(std::vector<Hotkey> hotkeys) {
        keyless = std::move(hotkeys);
        emit activeChanged();
    }

    // The action registered under `number`, or "" for a number not given out.
    std::string actionOf(std::uint32_t number) const {
        for (const auto& [h, r] : active) {
            if (r.number == number) return r.purpose.id;
        }
        return "";
    }

    // Reports a press under `number`, given out or not.
    void pressNumber(std::uint32_t number) { emit pressed(number); }

    // Reports a press of the combination, as the platform would from its event dispatch.
    bool press(const Hotkey& hotkey) {
        for (const auto& [h, r] : active) {
            if (r.hotkey == hotkey) {
                emit pressed(r.number);
                return true;
            }
        }
        return false;
    }

    std::vector<Hotkey> refuse;
    std::vector<Hotkey> keyless;
    std::map<Handle, Registration> active;
    std::vector<Registration> registered;  // every registration ever made, in order
    // Set: the desktop owns the keys and uses these, by action id.
    std::optional<std::map<std::string, std::string>> desktop;
    bool configurable = false;
    int configured = 0;

private:
    std::vector<std::string>* log_;
    Handle next_ = 1;
};

}  // namespace sv::test
