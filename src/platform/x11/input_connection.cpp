#include "platform/x11/input_connection.h"

#include <xcb/xinput.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/x11/server_time.h"
#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

// A press, release or motion from the fields core events share.
PointerEvent corePointerEvent(PointerEvent::Kind kind, xcb_window_t window, int16_t rootX,
                              int16_t rootY, std::uint32_t button, std::uint16_t state,
                              xcb_timestamp_t time) {
    return {kind,
            window,
            QPoint(rootX, rootY),
            button,
            (state & XCB_BUTTON_MASK_1) != 0,
            (state & XCB_BUTTON_MASK_2) != 0,
            (state & XCB_BUTTON_MASK_3) != 0,
            state,
            time};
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

}  // namespace

std::vector<PointerEvent> mergeCoreDuplicates(std::vector<PointerEvent>& batch) {
    using Source = PointerEvent::Source;
    using Kind = PointerEvent::Kind;
    // A finger's press and release name no button.
    const auto twins = [](const PointerEvent& device, const PointerEvent& core) {
        return core.source == Source::mouse && core.time == device.time &&
               core.kind == device.kind &&
               (core.kind == Kind::motion || device.source == Source::touch ||
                core.button == device.button);
    };
    std::vector<bool> drop(batch.size(), false);
    std::size_t keepFrom = batch.size();
    for (std::size_t k = 0; k < batch.size(); ++k) {
        PointerEvent& d = batch[k];
        if (d.source == Source::mouse) continue;
        if (d.source == Source::touch) {
            for (std::size_t i = 0; i < batch.size(); ++i) {
                if (drop[i] || !twins(d, batch[i])) continue;
                drop[i] = true;
                break;
            }
            continue;
        }
        // A pen's core event comes right after its own, before the next event of a device:
        // within a millisecond a pen may send many, and one of them without a core event (it
        // moved less than a pixel) must not take the next one's.
        std::size_t i = k + 1;
        while (i < batch.size() && batch[i].source == Source::mouse &&
               (drop[i] || !twins(d, batch[i])))
            ++i;
        if (i < batch.size() && batch[i].source == Source::mouse) {
            drop[i] = true;
            // A pen's own events report where the pointer was before them (xorg-server 21);
            // the core event that the same move made says where it is now.
            d.root = batch[i].root;
            d.rootX = batch[i].root.x();
            d.rootY = batch[i].root.y();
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

bool readCorePointerEvent(const xcb_generic_event_t* e, PointerEvent& out) {
    switch (e->response_type & 0x7f) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
            const bool press = (e->response_type & 0x7f) == XCB_BUTTON_PRESS;
            out = corePointerEvent(press ? PointerEvent::Kind::press : PointerEvent::Kind::release,
                                   b->event, b->root_x, b->root_y, b->detail, b->state, b->time);
            return true;
        }
        case XCB_MOTION_NOTIFY: {
            const auto* m = reinterpret_cast<const xcb_motion_notify_event_t*>(e);
            out = corePointerEvent(PointerEvent::Kind::motion, m->event, m->root_x, m->root_y, 0,
                                   m->state, m->time);
            return true;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto* c = reinterpret_cast<const xcb_enter_notify_event_t*>(e);
            out = {};
            out.kind = (e->response_type & 0x7f) == XCB_ENTER_NOTIFY ? PointerEvent::Kind::enter
                                                                     : PointerEvent::Kind::leave;
            out.window = c->event;
            out.root = QPoint(c->root_x, c->root_y);
            out.time = c->time;
            return true;
        }
        default:
            return false;
    }
}

InputConnection::InputConnection(xcb_connection_t* qt, xcb_window_t root, Client client)
    : qt_(qt), root_(root), client_(std::move(client)) {}

InputConnection::~InputConnection() {
    delete notifier_;
    if (in_) xcb_disconnect(in_);
}

xcb_connection_t* InputConnection::open() {
    if (in_ || failed_) return in_;
    failed_ = true;
    int screen = 0;
    xcb_connection_t* in = xcb_connect(nullptr, &screen);
    if (!in || xcb_connection_has_error(in)) {
        if (in) xcb_disconnect(in);
        return nullptr;
    }
    // The same server and screen as Qt's, or nothing.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(in));
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem || it.data->root != root_) {
        xcb_disconnect(in);
        return nullptr;
    }
    in_ = in;
    failed_ = false;
    // Pens and touchscreens come through XInput 2.2 where the server has it.
    if (const xcb_query_extension_reply_t* x = xcb_get_extension_data(in_, &xcb_input_id);
        x && x->present) {
        xcb::Reply<xcb_input_xi_query_version_reply_t> v(
            xcb_input_xi_query_version_reply(in_, xcb_input_xi_query_version(in_, 2, 2), nullptr));
        if (v && (v->major_version > 2 || (v->major_version == 2 && v->minor_version >= 2))) {
            xinput_ = x->major_opcode;
            struct {
                xcb_input_event_mask_t head;
                std::uint32_t bits[1];
            } mask{{XCB_INPUT_DEVICE_ALL, 1}, {0}};
            setBit(mask.bits, XCB_INPUT_HIERARCHY);
            setBit(mask.bits, XCB_INPUT_DEVICE_CHANGED);
            xcb_input_xi_select_events(in_, root_, 1, &mask.head);
            queryDevices();
        }
    }
    markerAtom_ = xcb::atom(qt_, "_SKETCHVEIL_INPUT_MARKER");
    marker_ = xcb_generate_id(qt_);
    xcb_create_window(qt_, 0, marker_, root_, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(in_), QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { take(); });
    // During a drag each frame takes what came before it; this is for moves that no frame
    // takes, as those of a drag that changes nothing on screen.
    pace_.setSingleShot(true);
    pace_.setInterval(50);
    QObject::connect(&pace_, &QTimer::timeout, this, [this] { take(); });
    // The core event that a pen's event kept back waits for comes at once or not at all.
    unpairedWait_.setSingleShot(true);
    unpairedWait_.setInterval(5);
    QObject::connect(&unpairedWait_, &QTimer::timeout, this, [this] { take(); });
    return in_;
}

void InputConnection::sync() {
    if (!in_) return;
    xcb::Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(in_, xcb_get_input_focus(in_), nullptr));
    // Waiting for the reply may have read events that no notifier will tell of.
    takeSoon();
}

void InputConnection::read(std::optional<std::uint32_t> settleBefore) {
    if (!in_) return;
    readSome_ = false;
    std::vector<PointerEvent> batch = std::exchange(unpaired_, {});
    const std::size_t carried = batch.size();
    bool devicesChanged = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(in_)) {
        PointerEvent p;
        if (readCorePointerEvent(e, p) || readDeviceEvent(e, p)) {
            batch.push_back(p);
        } else if (xinput_ && (e->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto t = reinterpret_cast<const xcb_ge_generic_event_t*>(e)->event_type;
            devicesChanged =
                devicesChanged || t == XCB_INPUT_HIERARCHY || t == XCB_INPUT_DEVICE_CHANGED;
        }
        std::free(e);
        readSome_ = true;
    }
    const bool fresh = batch.size() > carried;
    unpaired_ = mergeCoreDuplicates(batch);
    if (!unpaired_.empty()) {
        // Nothing came since they were kept, so no core event is on its way for them; and
        // before what the other connection brought later, they go as they are.
        if (!fresh || (settleBefore && !serverTimeBefore(*settleBefore, unpaired_.front().time))) {
            batch.insert(batch.end(), unpaired_.begin(), unpaired_.end());
            unpaired_.clear();
        } else if (!unpairedWait_.isActive()) {
            unpairedWait_.start();
        }
    }
    for (const PointerEvent& p : batch)
        inbox_.add(p);
    if (xcb_connection_has_error(in_)) {
        close();
        return;
    }
    if (devicesChanged) {
        queryDevices();
        if (client_.devicesChanged) client_.devicesChanged();
    }
}

void InputConnection::queryDevices() {
    devices_.clear();
    if (!in_ || !xinput_) return;
    const auto atomOf = [&](const char* name) {
        xcb::Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
            in_, xcb_intern_atom(in_, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr));
        return r ? r->atom : xcb_atom_t(XCB_NONE);
    };
    const xcb_atom_t absX = atomOf("Abs X"), absY = atomOf("Abs Y"),
                     absPressure = atomOf("Abs Pressure");
    xcb::Reply<xcb_input_xi_query_device_reply_t> r(xcb_input_xi_query_device_reply(
        in_, xcb_input_xi_query_device(in_, XCB_INPUT_DEVICE_ALL), nullptr));
    if (!r) return;
    for (auto it = xcb_input_xi_query_device_infos_iterator(r.get()); it.rem;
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
                if (v->label == absX && absolute) x = true;
                if (v->label == absY && absolute) y = true;
                if (v->label == absPressure && absPressure != XCB_NONE) {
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
        devices_[info->deviceid] = XiDevice{kind, traits.name, pressure};
    }
}

void InputConnection::selectDevices(xcb_window_t window) {
    if (!in_ || !xinput_) return;
    struct Mask {
        xcb_input_event_mask_t head;
        std::uint32_t bits[1];
    };
    std::vector<Mask> masks;
    // Touches of every touchscreen, through the master pointer: a window that takes them gets no
    // pointer events made up from the first finger.
    Mask touch{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, {0}};
    setBit(touch.bits, XCB_INPUT_TOUCH_BEGIN);
    setBit(touch.bits, XCB_INPUT_TOUCH_UPDATE);
    setBit(touch.bits, XCB_INPUT_TOUCH_END);
    masks.push_back(touch);
    // Each pen's own device, which carries its pressure; the mouse is left to the core events.
    for (const auto& [id, device] : devices_) {
        if (device.kind != XiDeviceKind::pen && device.kind != XiDeviceKind::eraser) continue;
        Mask pen{{id, 1}, {0}};
        setBit(pen.bits, XCB_INPUT_BUTTON_PRESS);
        setBit(pen.bits, XCB_INPUT_BUTTON_RELEASE);
        setBit(pen.bits, XCB_INPUT_MOTION);
        masks.push_back(pen);
    }
    // The masks lie one after another, each its head and its one word.
    std::vector<std::uint32_t> words;
    for (const Mask& m : masks) {
        std::uint32_t head;
        static_assert(sizeof head == sizeof m.head);
        std::memcpy(&head, &m.head, sizeof head);
        words.push_back(head);
        words.push_back(m.bits[0]);
    }
    xcb_input_xi_select_events(in_, window, static_cast<std::uint16_t>(masks.size()),
                               reinterpret_cast<const xcb_input_event_mask_t*>(words.data()));
    xcb_flush(in_);
}

bool InputConnection::readDeviceEvent(const xcb_generic_event_t* e, PointerEvent& out) {
    if (!xinput_ || (e->response_type & 0x7f) != XCB_GE_GENERIC) return false;
    const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
    if (ge->extension != *xinput_) return false;
    // Pointer and touch events share one layout.
    const auto* x = reinterpret_cast<const xcb_input_button_press_event_t*>(e);
    out = {};
    switch (ge->event_type) {
        case XCB_INPUT_BUTTON_PRESS:
        case XCB_INPUT_BUTTON_RELEASE:
        case XCB_INPUT_MOTION: {
            const auto it = devices_.find(x->deviceid);
            if (it == devices_.end() || it->second.kind == XiDeviceKind::touch) return false;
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
            double& pressure = lastPressure_.try_emplace(x->deviceid, 1.0).first->second;
            const PressureAxis& axis = it->second.pressure;
            if (axis.number >= 0) {
                const std::uint32_t* mask = xcb_input_button_press_valuator_mask(x);
                const int maskWords = xcb_input_button_press_valuator_mask_length(x);
                const xcb_input_fp3232_t* values = xcb_input_button_press_axisvalues(x);
                int index = 0;
                for (int bit = 0; bit < maskWords * 32; ++bit) {
                    if (!((mask[bit / 32] >> (bit % 32)) & 1u)) continue;
                    if (bit == axis.number) pressure = axis.normalised(fromFp3232(values[index]));
                    ++index;
                }
            }
            out.pressure = pressure;
            out.device = x->deviceid;
            break;
        }
        case XCB_INPUT_TOUCH_BEGIN:
        case XCB_INPUT_TOUCH_UPDATE:
        case XCB_INPUT_TOUCH_END: {
            const auto it = devices_.find(x->sourceid);
            if (it == devices_.end() || it->second.kind != XiDeviceKind::touch) return false;
            out.source = PointerEvent::Source::touch;
            out.kind = ge->event_type == XCB_INPUT_TOUCH_BEGIN ? PointerEvent::Kind::press
                       : ge->event_type == XCB_INPUT_TOUCH_END ? PointerEvent::Kind::release
                                                               : PointerEvent::Kind::motion;
            out.touch = x->detail;
            out.device = x->sourceid;
            break;
        }
        default:
            return false;
    }
    out.window = x->event;
    out.rootX = fromFp1616(x->root_x);
    out.rootY = fromFp1616(x->root_y);
    out.root =
        QPoint(static_cast<int>(std::floor(out.rootX)), static_cast<int>(std::floor(out.rootY)));
    out.modifiers = static_cast<std::uint16_t>(x->mods.effective);
    out.time = x->time;
    return true;
}

void InputConnection::close() {
    inbox_.clear();
    unpaired_.clear();
    delete notifier_;
    notifier_ = nullptr;
    pace_.stop();
    xcb_disconnect(in_);
    in_ = nullptr;
    failed_ = true;
    // Qt's connection takes the events again.
    if (client_.lost) client_.lost();
}

void InputConnection::take() {
    if (!in_) return;
    read();
    handOut(std::nullopt, std::nullopt, false);
    pace();
}

void InputConnection::catchUp(std::uint32_t time, bool input) {
    if (!in_) return;
    read(time);
    handOut(time, input ? std::optional(time) : std::nullopt, true);
    // What came later has left the socket, so no notifier tells of it: it is taken next.
    if (!inbox_.empty()) takeSoon();
}

bool InputConnection::markerBack(const xcb_client_message_event_t& m) {
    if (!in_ || m.window != marker_ || m.type != markerAtom_) return false;
    inbox_.markerBack(m.data.data32[0]);
    read();
    handOut(std::nullopt, std::nullopt, true);
    pace();
    return true;
}

void InputConnection::handOut(std::optional<std::uint32_t> until,
                              std::optional<std::uint32_t> inputAt, bool queued) {
    const InputInbox::Out out = inbox_.take(until, inputAt);
    if (out.needsMarker) sendMarker();
    for (const PointerEvent& e : out.events)
        client_.handOut(e, queued);
}

void InputConnection::takeSoon() {
    if (takeQueued_) return;
    takeQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            takeQueued_ = false;
            take();
        },
        Qt::QueuedConnection);
}

void InputConnection::sendMarker() {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = marker_;
    m.type = markerAtom_;
    m.data.data32[0] = inbox_.sendMarker();
    xcb_send_event(qt_, 0, marker_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(qt_);
}

void InputConnection::pace() {
    if (!notifier_) return;
    const bool dragging = client_.held() && readSome_;
    notifier_->setEnabled(!dragging);
    if (dragging) {
        pace_.start();
    } else {
        pace_.stop();
    }
}

}  // namespace sv
