#include "platform/x11/input_connection.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <cstdlib>
#include <utility>

#include "platform/x11/server_time.h"
#include "platform/x11/xcb_util.h"

namespace sv {

InputConnection::InputConnection(xcb_connection_t* qt, xcb_window_t root, Client& client)
    : qt_(qt), root_(root), client_(client) {}

InputConnection::~InputConnection() {
    // The notifier watches the connection's descriptor, so it goes before the connection closes
    // it.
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
    xinput_ = openXi(in_, root_);
    if (xinput_) queryDevices();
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
    QObject::connect(&unpairedWait_, &QTimer::timeout, this, [this] {
        unpairedWaited_ = true;
        take();
    });
    return in_;
}

// The reply to any request comes after the events the server sent before it, so once it is here
// xcb has those events in its queue.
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
    bool devicesChanged = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(in_)) {
        PointerEvent p;
        if (readCorePointerEvent(e, p) || readDeviceEvent(e, p)) {
            batch.push_back(p);
        } else if (xinput_ && xiDevicesChanged(e)) {
            devicesChanged = true;
        }
        std::free(e);
        readSome_ = true;
    }
    const bool waited = std::exchange(unpairedWaited_, false);
    unpaired_ = mergeCoreDuplicates(batch);
    if (!unpaired_.empty()) {
        // Once they have waited and nothing brought the core event, none is on its way; and
        // before what the other connection brought later, they go as they are. A look that
        // finds nothing new is no reason: Qt's events make many in a row, and without its core
        // event a pen's says where the pointer was, which may be another window.
        if (waited || (settleBefore && serverTimeBefore(unpaired_.front().time, *settleBefore))) {
            batch.insert(batch.end(), unpaired_.begin(), unpaired_.end());
            unpaired_.clear();
            unpairedWait_.stop();
        } else if (!unpairedWait_.isActive()) {
            unpairedWait_.start();
        }
    } else {
        unpairedWait_.stop();
    }
    for (const PointerEvent& p : batch)
        inbox_.add(p);
    if (xcb_connection_has_error(in_)) {
        close();
        return;
    }
    if (devicesChanged) {
        queryDevices();
        client_.devicesChanged();
    }
}

void InputConnection::queryDevices() {
    devices_.clear();
    if (!in_ || !xinput_) return;
    devices_ = queryXiDevices(in_);
}

void InputConnection::selectDevices(xcb_window_t window) {
    if (!in_ || !xinput_) return;
    selectXiEvents(in_, window, devices_);
}

bool InputConnection::readDeviceEvent(const xcb_generic_event_t* e, PointerEvent& out) {
    if (!xinput_) return false;
    const std::optional<PointerEvent> p = readXiEvent(e, *xinput_, devices_, lastPressure_);
    if (!p) return false;
    // An event without a pressure of its own has the last one's.
    if (p->source != PointerEvent::Source::touch) lastPressure_[p->device] = p->pressure;
    out = *p;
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
    client_.lost();
}

// The ordinary way in, from the notifier, the timer and takeSoon: read, hand out without a time
// limit, then choose what wakes it next.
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
    // False leaves the message to the caller: it is not for the marker window, or not of the
    // marker's type.
    if (!in_ || m.window != marker_ || m.type != markerAtom_) return false;
    // The word that sendMarker put into the message comes back here, so the inbox can tell which
    // marker returned.
    inbox_.markerBack(m.data.data32[0]);
    read();
    handOut(std::nullopt, std::nullopt, true);
    pace();
    return true;
}

void InputConnection::handOut(std::optional<std::uint32_t> until,
                              std::optional<std::uint32_t> inputAt, bool queued) {
    const InputInbox::Out out = inbox_.take(until, inputAt);
    // Its return brings control to markerBack, which reads and hands out again.
    if (out.needsMarker) sendMarker();
    for (const PointerEvent& e : out.events)
        client_.handOut(e, queued);
}

void InputConnection::takeSoon() {
    // Several calls before the event loop runs result in one take.
    if (takeQueued_) return;
    takeQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before taking, so that a request made during the take queues another.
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
    // With an empty event mask the server delivers to the client that created the window, here
    // Qt's connection, so the marker lines up behind the events already sent there.
    xcb_send_event(qt_, 0, marker_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    xcb_flush(qt_);
}

void InputConnection::pace() {
    // Null once the connection is closed, or before it was opened.
    if (!notifier_) return;
    // A drag counts only while reads bring something. If the timer fires after 50 ms and its read
    // finds nothing, the notifier is enabled again and waits for the next event.
    const bool dragging = client_.held() && readSome_;
    notifier_->setEnabled(!dragging);
    if (dragging) {
        // Starting a running timer restarts it, so the 50 ms count from the latest take.
        pace_.start();
    } else {
        pace_.stop();
    }
}

}  // namespace sv
