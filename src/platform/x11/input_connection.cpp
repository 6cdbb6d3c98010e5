#include "platform/x11/input_connection.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <cstdlib>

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

}  // namespace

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
    return in_;
}

void InputConnection::sync() {
    if (!in_) return;
    xcb::Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(in_, xcb_get_input_focus(in_), nullptr));
    // Waiting for the reply may have read events that no notifier will tell of.
    takeSoon();
}

void InputConnection::read() {
    if (!in_) return;
    readSome_ = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(in_)) {
        PointerEvent p;
        if (readCorePointerEvent(e, p)) inbox_.add(p);
        std::free(e);
        readSome_ = true;
    }
    if (xcb_connection_has_error(in_)) close();
}

void InputConnection::close() {
    inbox_.clear();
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
    read();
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
