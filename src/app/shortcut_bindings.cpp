#include "app/shortcut_bindings.h"

#include "shortcuts/hotkey.h"

namespace sv {

ShortcutBindings::~ShortcutBindings() {
    unregisterAll();
}

void ShortcutBindings::registerAll(const std::vector<Action>& actions,
                                   const Settings::HotkeyMap& shortcuts) {
    unregisterAll();
    bindings_.clear();
    std::uint32_t next = 1;
    for (const Action& a : actions) {
        const auto it = shortcuts.find(a.id);
        if (it == shortcuts.end() || it->second.empty()) continue;
        const auto hotkey = Hotkey::parse(it->second);
        const auto handle =
            hotkey ? service_.registerHotkey(*hotkey, next, {a.id, a.label}) : std::nullopt;
        bindings_.push_back({a.id, a.label, handle, !handle});
        if (!handle) continue;
        idToAction_[next] = a.id;
        ++next;
    }
}

void ShortcutBindings::unregisterAll() {
    for (Binding& b : bindings_) {
        if (b.handle) service_.unregisterHotkey(*b.handle);
        b.handle.reset();
    }
    idToAction_.clear();
}

const std::string* ShortcutBindings::actionFor(std::uint32_t number) const {
    const auto it = idToAction_.find(number);
    return it == idToAction_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShortcutBindings::unavailable() const {
    std::vector<std::string> labels;
    for (const Binding& b : bindings_) {
        if (b.refused || (b.handle && !service_.isActive(*b.handle))) labels.push_back(b.label);
    }
    return labels;
}

std::vector<std::string> ShortcutBindings::failed() const {
    std::vector<std::string> labels;
    for (const Binding& b : bindings_) {
        if (b.refused) labels.push_back(b.label);
    }
    return labels;
}

}  // namespace sv
