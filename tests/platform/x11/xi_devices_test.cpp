#include "platform/x11/xi_devices.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(XiDevices, KindFromTraits) {
    struct Case {
        XiDeviceTraits traits;
        XiDeviceKind kind;
    } cases[] = {
        {{"Wacom Intuos Pro M Pen stylus", true, true, false}, XiDeviceKind::pen},
        {{"Wacom Intuos Pro M Pen eraser", true, true, false}, XiDeviceKind::eraser},
        {{"HID 256c:006d STYLUS", true, true, false}, XiDeviceKind::pen},
        {{"ELAN Touchscreen", true, false, true}, XiDeviceKind::touch},
        // Pressure alone is not a pen: a touchpad or a drawing mouse without the name.
        {{"SynPS/2 Synaptics TouchPad", true, true, false}, XiDeviceKind::other},
        {{"Pen without pressure", true, false, false}, XiDeviceKind::other},
        {{"Logitech USB Optical Mouse", false, false, false}, XiDeviceKind::other},
        {{"Virtual core XTEST pointer", false, false, false}, XiDeviceKind::other},
        // Open (dependent) touch classes are touchpads: the pointer's, not the canvas's.
        {{"Touchpad with touches", false, false, false}, XiDeviceKind::other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyXiDevice(c.traits), c.kind) << c.traits.name;
}

TEST(XiDevices, PressureIsNormalisedToItsRange) {
    const PressureAxis axis{4, 0, 1000};
    EXPECT_EQ(axis.normalised(0), 0);
    EXPECT_EQ(axis.normalised(250), 0.25);
    EXPECT_EQ(axis.normalised(1000), 1);
    EXPECT_EQ(axis.normalised(1200), 1);
    EXPECT_EQ(axis.normalised(-5), 0);
    EXPECT_EQ((PressureAxis{4, 5, 5}.normalised(5)), 1);  // a range of nothing: firm
}

}  // namespace
}  // namespace sv
