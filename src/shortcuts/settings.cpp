/*
 * Supplies the default shortcuts and palette, snaps a size to the nearest step, and merges two
 * edited copies of the settings against their common base. The defaults are built on first use and
 * then shared by reference. The merge treats a plain field as one value, but goes through
 * shortcuts action by action.
 */
#include "shortcuts/settings.h"

#include <cmath>

#include "shortcuts/action_table.h"

namespace sv {

const Settings::HotkeyMap& Settings::defaultHotkeys() {
    static const HotkeyMap map = [] {
        HotkeyMap keys;
        for (const ActionSpec& a : actionTable()) {
            if (!a.defaultKeys.empty()) keys.emplace(a.id, a.defaultKeys);
        }
        return keys;
    }();
    return map;
}

const std::vector<std::string>& Settings::defaultPalette() {
    static const std::vector<std::string> palette{"#FF3B30", "#FF9500", "#FFD60A", "#34C759",
                                                  "#0A84FF", "#AF52DE", "#FFFFFF", "#000000"};
    return palette;
}

std::size_t Settings::nearestSizeStep(double size) {
    // Far beyond the ends every distance rounds to the same number and the first step would win.
    if (size >= sizes.back()) return sizes.size() - 1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        // The strict comparison lets the earlier step win a tie; NaN fails every comparison and
        // gives step 0.
        if (std::abs(sizes[i] - size) < std::abs(sizes[best] - size)) best = i;
    }
    return best;
}

Settings Settings::merged(const Settings& base, const Settings& ours, const Settings& theirs) {
    Settings out = theirs;
    // Our value wins where it differs from the base, even if theirs changed too: with base 4 and
    // theirs 8, ours 6 gives 6 and ours 4 gives 8. A field without a call below keeps their value.
    const auto take = [](auto& into, const auto& b, const auto& o) {
        if (o != b) into = o;
    };
    take(out.palette, base.palette, ours.palette);
    take(out.color, base.color, ours.color);
    take(out.size, base.size, ours.size);
    take(out.dockSide, base.dockSide, ours.dockSide);
    take(out.collapsed, base.collapsed, ours.collapsed);
    take(out.floatX, base.floatX, ours.floatX);
    take(out.floatY, base.floatY, ours.floatY);
    take(out.laserFadeSeconds, base.laserFadeSeconds, ours.laserFadeSeconds);
    take(out.desktopBindingsOffered, base.desktopBindingsOffered, ours.desktopBindingsOffered);
    for (const auto& [id, keys] : ours.hotkeys) {
        const auto was = base.hotkeys.find(id);
        if (was == base.hotkeys.end() || was->second != keys) out.hotkeys[id] = keys;
    }
    // A shortcut we removed goes even if theirs changed it; one that only theirs has stays.
    for (const auto& [id, keys] : base.hotkeys) {
        if (!ours.hotkeys.contains(id)) out.hotkeys.erase(id);
    }
    return out;
}

}  // namespace sv
