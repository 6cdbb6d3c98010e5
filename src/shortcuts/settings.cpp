#include "shortcuts/settings.h"

#include <cmath>

namespace sv {

const Settings::HotkeyMap& Settings::defaultHotkeys() {
    static const HotkeyMap map{
        {"toggleOverlay", "Ctrl+Shift+D"}, {"toggleDraw", "Ctrl+Shift+Space"},
        {"undo", "Ctrl+Shift+Z"},          {"redo", "Ctrl+Shift+Y"},
        {"clear", "Ctrl+Shift+C"},         {"cursor", "Ctrl+Shift+0"},
        {"pen", "Ctrl+Shift+1"},           {"highlighter", "Ctrl+Shift+2"},
        {"eraser", "Ctrl+Shift+3"},        {"rubout", "Ctrl+Shift+4"},
        {"line", "Ctrl+Shift+5"},          {"box", "Ctrl+Shift+6"},
        {"oval", "Ctrl+Shift+7"},          {"arrow", "Ctrl+Shift+8"},
        {"collapse", "Ctrl+Shift+T"},      {"sizeUp", "Ctrl+Shift+Up"},
        {"sizeDown", "Ctrl+Shift+Down"},
    };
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
