/*
 * Sorts an XInput2 device by its traits first and its name second; the first test that matches
 * decides.
 */
#include "platform/x11/xi_devices.h"

#include <algorithm>
#include <cctype>

namespace sv {

namespace {

// Only `text` is lowered, so `word` must come in lower case.
bool contains(std::string_view text, std::string_view word) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

}  // namespace

XiDeviceKind classifyXiDevice(const XiDeviceTraits& d) {
    if (d.directTouch) return XiDeviceKind::touch;
    if (!d.absoluteXY || !d.pressure) return XiDeviceKind::other;
    // Tested before "pen", since a name like "Pen Eraser" holds both words.
    if (contains(d.name, "eraser")) return XiDeviceKind::eraser;
    if (contains(d.name, "pen") || contains(d.name, "stylus")) return XiDeviceKind::pen;
    return XiDeviceKind::other;
}

}  // namespace sv
