#pragma once

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/pointer_event.h"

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

// The pens, eraser ends and touchscreens, by device id.
using XiDevices = std::map<std::uint16_t, XiDevice>;

// The atoms that label the valuators a pen is told by; none for a name the server lacks.
struct XiAxisLabels {
    xcb_atom_t absX = XCB_NONE;
    xcb_atom_t absY = XCB_NONE;
    xcb_atom_t absPressure = XCB_NONE;
};

// The pens, eraser ends and touchscreens among the slave and floating pointers of an
// XIQueryDevice reply.
XiDevices readXiDevices(const xcb_input_xi_query_device_reply_t& reply, const XiAxisLabels& labels);

// The masks of XISelectEvents that have a window take the events of touchscreens (through the
// master pointer) and of each pen's own device: one after another, each its head and one word.
std::vector<std::uint32_t> xiEventMasks(const XiDevices& devices);

// A pen's or a finger's event of XInput2, whose major opcode is `opcode`, from one of `devices`;
// none for any other event. `pressures` are the pens' last, which an event without its own keeps.
std::optional<PointerEvent> readXiEvent(const xcb_generic_event_t* e, std::uint8_t opcode,
                                        const XiDevices& devices,
                                        const std::map<std::uint16_t, double>& pressures);

// Whether an event of XInput2, the only extension whose events a connection of the input windows
// selects, says that devices came, went or changed.
bool xiDevicesChanged(const xcb_generic_event_t* e);

// Drops from `batch` the core pointer events that stand for a pen's or a finger's event read
// with it through XInput2: the server sends both, the core one through the pointer the device
// moves. A pen's core event has its time, kind and button and comes right after its own, whose
// position it lends it; a finger's has its time and kind and lies where the finger is, and no
// pen takes a core event that lies where a finger of the same time is. A read can end between the
// two: a pen's event at the end of the batch that found no core event is taken out of it and
// returned, with what follows it, to go before the next read's events.
std::vector<PointerEvent> mergeCoreDuplicates(std::vector<PointerEvent>& batch);

// Requests on a connection:
// - XInput 2.2 where the server has it, with the root's device changes selected: its major
//   opcode, or none;
std::optional<std::uint8_t> openXi(xcb_connection_t* c, xcb_window_t root);
// - the pens, eraser ends and touchscreens now, none when the server does not answer;
XiDevices queryXiDevices(xcb_connection_t* c);
// - `window` takes the events of pens and touchscreens with their data; the mouse stays with
//   the core events.
void selectXiEvents(xcb_connection_t* c, xcb_window_t window, const XiDevices& devices);

}  // namespace sv
