#pragma once

#include <string>

#include "shortcuts/settings.h"

namespace sv::test {

// The two settings the saver helper writes in turn: one a little longer than the defaults, one
// about 150 KB, so that a save cut short would leave a file visibly different from both.
inline Settings shortSaverSettings() {
    Settings s;
    s.color = "#00FF00";
    s.size = 5;
    return s;
}

inline Settings longSaverSettings() {
    Settings s;
    s.palette.clear();
    for (int i = 0; i < 6000; ++i)
        s.palette.push_back(std::string(1, '#').append(std::to_string(100000 + i)));
    s.color = "#0A84FF";
    s.size = 24;
    s.dockSide = "Float";
    s.collapsed = true;
    s.floatX = -1234.5;
    s.floatY = 4321.25;
    s.hotkeys["pen"] = std::string(20000, 'x');
    return s;
}

}  // namespace sv::test
