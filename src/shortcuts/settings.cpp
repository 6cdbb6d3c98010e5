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
    std::size_t best = 0;
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        if (std::abs(sizes[i] - size) < std::abs(sizes[best] - size)) best = i;
    }
    return best;
}

}  // namespace sv
