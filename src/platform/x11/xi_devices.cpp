#include "platform/x11/xi_devices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

// Only `text` is lowered, so `word` must come in lower case.
bool contains(std::string_view text, std::string_view word) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

double fromFp1616(std::int32_t v) {
    return v / 65536.0;
}

double fromFp3232(const xcb_input_fp3232_t& v) {
    return v.integral + v.frac / 4294967296.0;
}

// XInput2 masks are words of bits, the bit of event type t at word t / 32.
template <std::size_t Words>
void setBit(std::uint32_t (&mask)[Words], int bit) {
    mask[bit / 32] |= 1u << (bit % 32);
}

struct Mask {
    xcb_input_event_mask_t head;
    std::uint32_t bits[1];
};

}  // namespace

XiDeviceKind classifyXiDevice(const XiDeviceTraits& d) {
    if (d.directTouch) return XiDeviceKind::touch;
    if (!d.absoluteXY || !d.pressure) return XiDeviceKind::other;
    // Tested before "pen", since a name like "Pen Eraser" holds both words.
    if (contains(d.name, "eraser")) return XiDeviceKind::eraser;
    if (contains(d.name, "pen") || contains(d.name, "stylus")) return XiDeviceKind::pen;
    return XiDeviceKind::other;
}

XiDevices readXiDevices(const xcb_input_xi_query_device_reply_t& reply,
                        const XiAxisLabels& labels) {
    XiDevices devices;
    for (auto it = xcb_input_xi_query_device_infos_iterator(&reply); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const xcb_input_xi_device_info_t* info = it.data;
        if (info->type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER &&
            info->type != XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE)
            continue;
        XiDeviceTraits traits;
        traits.name.assign(xcb_input_xi_device_info_name(info),
                           static_cast<std::size_t>(xcb_input_xi_device_info_name_length(info)));
        PressureAxis pressure;
        bool x = false, y = false;
        for (auto c = xcb_input_xi_device_info_classes_iterator(info); c.rem;
             xcb_input_device_class_next(&c)) {
            if (c.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR) {
                const auto* v = reinterpret_cast<const xcb_input_valuator_class_t*>(c.data);
                const bool absolute = v->mode == XCB_INPUT_VALUATOR_MODE_ABSOLUTE;
                if (v->label == labels.absX && absolute) x = true;
                if (v->label == labels.absY && absolute) y = true;
                if (v->label == labels.absPressure && labels.absPressure != XCB_NONE) {
                    pressure = {v->number, fromFp3232(v->min), fromFp3232(v->max)};
                }
            } else if (c.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_TOUCH) {
                const auto* t = reinterpret_cast<const xcb_input_touch_class_t*>(c.data);
                traits.directTouch = t->mode == XCB_INPUT_TOUCH_MODE_DIRECT;
            }
        }
        traits.absoluteXY = x && y;
        traits.pressure = pressure.number >= 0;
        const XiDeviceKind kind = classifyXiDevice(traits);
        if (kind == XiDeviceKind::other) continue;
        devices[info->deviceid] = XiDevice{kind, traits.name, pressure};
    }
    return devices;
}

std::vector<std::uint32_t> xiEventMasks(const XiDevices& devices) {
    std::vector<Mask> masks;
    // Touches of every touchscreen, through the master pointer: a window that takes them gets no
    // pointer events made up from the first finger.
    Mask touch{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, {0}};
    setBit(touch.bits, XCB_INPUT_TOUCH_BEGIN);
    setBit(touch.bits, XCB_INPUT_TOUCH_UPDATE);
    setBit(touch.bits, XCB_INPUT_TOUCH_END);
    masks.push_back(touch);
    // Each pen's own device, which carries its pressure; the mouse is left to the core events.
    for (const auto& [id, device] : devices) {
        if (device.kind != XiDeviceKind::pen && device.kind != XiDeviceKind::eraser) continue;
        Mask pen{{id, 1}, {0}};
        setBit(pen.bits, XCB_INPUT_BUTTON_PRESS);
        setBit(pen.bits, XCB_INPUT_BUTTON_RELEASE);
        setBit(pen.bits, XCB_INPUT_MOTION);
        masks.push_back(pen);
    }
    std::vector<std::uint32_t> words;
    for (const Mask& m : masks) {
        std::uint32_t head;
        static_assert(sizeof head == sizeof m.head);
        std::memcpy(&head, &m.head, sizeof head);
        words.push_back(head);
        words.push_back(m.bits[0]);
    }
    return words;
}

std::optional<PointerEvent> readXiEvent(const xcb_generic_event_t* e, std::uint8_t opcode,
                                        const XiDevices& devices,
                                        const std::map<std::uint16_t, double>& pressures) {
    if ((e->response_type & 0x7f) != XCB_GE_GENERIC) return std::nullopt;
    const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
    if (ge->extension != opcode) return std::nullopt;
    // Pointer and touch events share one layout.
    const auto* x = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
    PointerEvent out;
    switch (ge->event_type) {
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
        case XCB_INPUT_MOTION: {
            const auto it = devices.find(x->deviceid);
            if (it == devices.end() || it->second.kind == XiDeviceKind::touch) return std::nullopt;
            out.source = it->second.kind == XiDeviceKind::eraser ? PointerEvent::Source::eraser
                                                                 : PointerEvent::Source::pen;
            out.kind = ge->event_type == XCB_INPUT_BUTTON_PRESS     ? PointerEvent::Kind::press
                       : ge->event_type == XCB_INPUT_BUTTON_RELEASE ? PointerEvent::Kind::release
                                                                    : PointerEvent::Kind::motion;
            if (out.kind != PointerEvent::Kind::motion) out.button = x->detail;
            // The buttons held before the event.
            const std::uint32_t* held = xcb_input_button_press_button_mask(x);
            const int heldWords = xcb_input_button_press_button_mask_length(x);
            const auto isHeld = [&](int b) {
                return b / 32 < heldWords && (held[b / 32] >> (b % 32)) & 1u;
            };
            out.leftHeld = isHeld(1);
            out.middleHeld = isHeld(2);
            out.rightHeld = isHeld(3);
            out.tipHeld = out.kind == PointerEvent::Kind::press && out.button == 1 ? true
                          : out.kind == PointerEvent::Kind::release && out.button == 1
                              ? false
                              : out.leftHeld;
            // The pressure, when the event has it; else as last reported.
            const auto last = pressures.find(x->deviceid);
            out.pressure = last == pressures.end() ? 1.0 : last->second;
            const PressureAxis& axis = it->second.pressure;
            if (axis.number >= 0) {
                const std::uint32_t* mask = xcb_input_button_press_valuator_mask(x);
                const int maskWords = xcb_input_button_press_valuator_mask_length(x);
                const xcb_input_fp3232_t* values = xcb_input_button_press_axisvalues(x);
                int index = 0;
                for (int bit = 0; bit < maskWords * 32; ++bit) {
                    if (!((mask[bit / 32] >> (bit % 32)) & 1u)) continue;
                    if (bit == axis.number)
                        out.pressure = axis.normalised(fromFp3232(values[index]));
                    ++index;
                }
            }
            out.device = x->deviceid;
            break;
        }
        case XCB_INPUT_TOUCH_BEGIN:
        case XCB_INPUT_TOUCH_UPDATE:
        case XCB_INPUT_TOUCH_END: {
            const auto it = devices.find(x->sourceid);
            if (it == devices.end() || it->second.kind != XiDeviceKind::touch) return std::nullopt;
            out.source = PointerEvent::Source::touch;
            out.kind = ge->event_type == XCB_INPUT_TOUCH_BEGIN ? PointerEvent::Kind::press
                       : ge->event_type == XCB_INPUT_TOUCH_END ? PointerEvent::Kind::release
                                                               : PointerEvent::Kind::motion;
            out.touch = x->detail;
            out.device = x->sourceid;
            break;
        }
        default:
            return std::nullopt;
    }
    out.window = x->event;
    out.root = QPointF(fromFp1616(x->root_x), fromFp1616(x->root_y));
    out.modifiers = static_cast<std::uint16_t>(x->mods.effective);
    out.time = x->time;
    return out;
}

bool xiDevicesChanged(const xcb_generic_event_t* e) {
    if ((e->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto t = reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type;
    return t == XCB_INPUT_HIERARCHY || t == XCB_INPUT_DEVICE_CHANGED;
}

std::vector<PointerEvent> mergeCoreDuplicates(std::vector<PointerEvent>& batch) {
    using Source = PointerEvent::Source;
    using Kind = PointerEvent::Kind;
    // The server's clock may tick between the two, when the pen crossed into another window
    // and crossings come between them.
    const auto pensTwin = [](const PointerEvent& pen, const PointerEvent& core) {
        return core.source == Source::mouse && core.time - pen.time <= 1 && core.kind == pen.kind &&
               (core.kind == Kind::motion || core.button == pen.button);
    };
    // A finger's core events are made up where the finger is. A finger moving in the same
    // millisecond as the pen must not take the pen's (a palm resting beside it would pull the
    // stroke to itself), so a finger's twin lies where the finger does; its press and release
    // name no button.
    const auto fingersOwn = [](const PointerEvent& finger, const PointerEvent& core) {
        return core.source == Source::mouse && core.time == finger.time &&
               std::abs(core.root.x() - finger.root.x()) <= 1 &&
               std::abs(core.root.y() - finger.root.y()) <= 1;
    };
    std::vector<bool> drop(batch.size(), false);
    // Core events that are a finger's, though not its twins: the move that brings the pointer
    // to where a touch begins. They stay, but no pen takes them.
    std::vector<bool> fingers(batch.size(), false);
    for (std::size_t k = 0; k < batch.size(); ++k) {
        const PointerEvent& d = batch[k];
        if (d.source != Source::touch) continue;
        bool twinFound = false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (drop[i] || !fingersOwn(d, batch[i])) continue;
            fingers[i] = true;
            if (!twinFound && batch[i].kind == d.kind) {
                drop[i] = true;
                twinFound = true;
            }
        }
    }
    std::size_t keepFrom = batch.size();
    for (std::size_t k = 0; k < batch.size(); ++k) {
        PointerEvent& d = batch[k];
        if (d.source == Source::mouse || d.source == Source::touch) continue;
        // A pen's core event comes right after its own, before the next event of a device:
        // within a millisecond a pen may send many, and one of them without a core event (it
        // moved less than a pixel) must not take the next one's.
        std::size_t i = k + 1;
        while (i < batch.size() && batch[i].source == Source::mouse &&
               (drop[i] || fingers[i] || !pensTwin(d, batch[i])))
            ++i;
        if (i < batch.size() && batch[i].source == Source::mouse) {
            drop[i] = true;
            // A pen's own events report where the pointer was before them (xorg-server 21);
            // the core event that the same move made says where it is now.
            d.root = batch[i].root;
        } else if (keepFrom == batch.size() &&
                   std::all_of(batch.begin() + static_cast<std::ptrdiff_t>(k) + 1, batch.end(),
                               [](const PointerEvent& e) {
                                   return e.kind == Kind::enter || e.kind == Kind::leave;
                               })) {
            // The read may have ended between the two: the rest waits for the next one.
            keepFrom = k;
        }
    }
    std::vector<PointerEvent> kept;
    for (std::size_t i = keepFrom; i < batch.size(); ++i)
        if (!drop[i]) kept.push_back(batch[i]);
    batch.resize(keepFrom);
    std::size_t i = 0;
    std::erase_if(batch, [&](const PointerEvent&) { return drop[i++]; });
    return kept;
}

std::optional<std::uint8_t> openXi(xcb_connection_t* c, xcb_window_t root) {
    const xcb_query_extension_reply_t* x = xcb_get_extension_data(c, &xcb_input_id);
    if (!x || !x->present) return std::nullopt;
    xcb::Reply<xcb_input_xi_query_version_reply_t> v(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr));
    if (!v || !(v->major_version > 2 || (v->major_version == 2 && v->minor_version >= 2)))
        return std::nullopt;
    Mask mask{{XCB_INPUT_DEVICE_ALL, 1}, {0}};
    setBit(mask.bits, XCB_INPUT_HIERARCHY);
    setBit(mask.bits, XCB_INPUT_DEVICE_CHANGED);
    xcb_input_xi_select_events(c, root, 1, &mask.head);
    return x->major_opcode;
}

XiDevices queryXiDevices(xcb_connection_t* c) {
    const auto atomOf = [&](const char* name) {
        xcb::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t(XCB_NONE);
    };
    XiAxisLabels labels;
    labels.absX = atomOf("Abs X");
    labels.absY = atomOf("Abs Y");
    labels.absPressure = atomOf("Abs Pressure");
    xcb::Reply<xcb_input_xi_query_device_reply_t> r(xcb_input_xi_query_device_reply(
        c, xcb_input_xi_query_device(c, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!r) return {};
    return readXiDevices(*r, labels);
}

void selectXiEvents(xcb_connection_t* c, xcb_window_t window, const XiDevices& devices) {
    const std::vector<std::uint32_t> words = xiEventMasks(devices);
    xcb_input_xi_select_events(c, window, static_cast<std::uint16_t>(words.size() / 2),
                               reinterpret_cast<const xcb_input_event_mask_t*>(words.data()));
    xcb_flush(c);
}

}  // namespace sv
