#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

// What an XInput2 slave device is to the canvas. The mouse and anything else that moves the
// pointer stay with the core pointer events; pens and touchscreens are read with their data.
enum class XiDeviceKind { other, pen, eraser, touch };

// What XIQueryDevice says of a device, as far as telling its kind goes.
struct XiDeviceTraits {
    std::string name;
    bool absoluteXY = false;   // valuators labelled "Abs X" and "Abs Y", absolute
    bool pressure = false;     // a valuator labelled "Abs Pressure"
    bool directTouch = false;  // a touch class in direct mode (a touchscreen, not a touchpad)
};

// A pen has absolute X, Y and pressure and "pen" or "stylus" in its name, its eraser end
// "eraser"; a touchscreen has a direct touch class. Names are compared without case, as the X
// drivers and Qt do.
XiDeviceKind classifyXiDevice(const XiDeviceTraits& device);

// A pen's pressure valuator: which one, and its range.
struct PressureAxis {
    int number = -1;
    double min = 0;
    double max = 1;
    // The pressure from 0 to 1.
    double normalised(double value) const {
        if (max <= min) return 1;
        const double p = (value - min) / (max - min);
        return p < 0 ? 0 : p > 1 ? 1 : p;
    }
};

struct XiDevice {
    XiDeviceKind kind = XiDeviceKind::other;
    std::string name;
    PressureAxis pressure;  // number -1 for none
};

}  // namespace sv
