#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/hotkey_service.h"
#include "shortcuts/action.h"
#include "shortcuts/settings.h"

namespace sv {

// Which action each global shortcut stands for, apart from the back end that grabs the keys:
// registers the actions' shortcuts with the hot-key service under numbers, turns a press's
// number back into an action id, and knows which shortcuts do not work.
class ShortcutBindings {
public:
    explicit ShortcutBindings(HotkeyService& service) : service_(service) {}
    // Releases every handle: a grab must not outlive the registry that knows it.
    ~ShortcutBindings();
    ShortcutBindings(const ShortcutBindings&) = delete;
    ShortcutBindings& operator=(const ShortcutBindings&) = delete;

    // Releases what is registered, then registers the shortcut of each action in table order.
    // An action without one is skipped; one that does not parse, that names the combination of
    // an earlier action, or that the service refuses is listed in failed(). Numbers count 1, 2,
    // … over the accepted ones only; while the user does not draw, the keys that are not always
    // live keep their numbers for when drawing begins.
    void registerAll(const std::vector<Action>& actions, const Settings::HotkeyMap& shortcuts);
    // Takes the keys of the actions that are not always live while the user draws, and gives
    // them back to the applications while not. Only the keys that change are registered or
    // released, so a held key of the others is never let go.
    void setDrawing(bool drawing);
    // Releases every handle. The refusals stay listed until the next registerAll.
    void unregisterAll();

    // The action id a press of `number` stands for; null for a number not given out.
    const std::string* actionFor(std::uint32_t number) const;
    // The labels of the shortcuts that do not work now, in table order: refused when
    // registered, or registered but not active (a keyboard change took the key away, or the
    // desktop left it unbound).
    std::vector<std::string> unavailable() const;

    // Labels of the refused shortcuts, in table order.
    std::vector<std::string> failed() const;
    // The ids of the actions in unavailable().
    std::set<std::string> unavailableIds() const;
    // Why each shortcut that does not work now does not, by action id ("is already the shortcut
    // of Pen", …).
    std::map<std::string, std::string> reasons() const;
    // One line for each shortcut that does not work now, saying why, in table order.
    std::vector<std::string> problems() const;
    const std::map<std::uint32_t, std::string>& idToAction() const { return idToAction_; }

private:
    struct Binding {
        std::string id;
        std::string label;
        std::string text;                             // as the settings hold it
        std::optional<HotkeyService::Handle> handle;  // none when refused, or once released
        bool refused = false;
        bool parsed = true;
        std::string takenBy;  // the label of the earlier action with the same combination
        std::optional<Hotkey> hotkey;
        std::uint32_t number = 0;  // 0 while none is given out
        bool alwaysLive = false;
    };
    // Registers `b` under its number, or the next one; true when the service took it.
    bool take(Binding& b, std::uint32_t& next);

    HotkeyService& service_;
    // Every action that had a shortcut at the last registerAll, in table order.
    std::vector<Binding> bindings_;
    std::map<std::uint32_t, std::string> idToAction_;
    bool drawing_ = true;
};

}  // namespace sv
