#include "platform/x11/input_windows.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/x11/cursors.h"
#include "platform/x11/xcb_util.h"

namespace sv {

namespace {

constexpr QEvent::Type deliverEvent = QEvent::User;

// How long after its last event a pen counts as gone from the screen. A pen in proximity sends
// hover moves many times a second, even held still.
constexpr int penAwayMs = 1000;

Qt::KeyboardModifiers modifiersOf(uint16_t state) {
    Qt::KeyboardModifiers m;
    if (state & XCB_MOD_MASK_SHIFT) m |= Qt::ShiftModifier;
    if (state & XCB_MOD_MASK_CONTROL) m |= Qt::ControlModifier;
    if (state & XCB_MOD_MASK_1) m |= Qt::AltModifier;
    if (state & XCB_MOD_MASK_4) m |= Qt::MetaModifier;
    return m;
}

}  // namespace

InputWindows::InputWindows(xcb_connection_t* c, xcb_window_t root, PointerTrail& trail)
    : c_(c), root_(root), router_(trail), connection_(c, root, *this) {
    penAway_.setSingleShot(true);
    penAway_.setInterval(penAwayMs);
    QObject::connect(&penAway_, &QTimer::timeout, this, [this] { penNear(false); });
}

InputWindows::~InputWindows() = default;

void InputWindows::handOut(const PointerEvent& e, bool queued) {
    // Queued, it goes after what Qt has read and not yet handed out; else now, unless something
    // waits there already.
    if (queued || !waiting_.empty()) {
        queue(e);
    } else {
        route(e);
    }
}

bool InputWindows::held() const {
    return router_.held() != 0 || penDown_ || !touchesDown_.empty();
}

void InputWindows::devicesChanged() {
    for (auto& [target, k] : windows_)
        connection_.selectDevices(k.window);
}

void InputWindows::cover(QWidget* window, QWidget* receiver) {
    const auto target = static_cast<xcb_window_t>(window->winId());
    if (windows_.count(target)) return;
    xcb_connection_t* in = connection_.open();
    InputWindow& k = windows_[target];
    k.target = window;
    k.receiver = receiver ? receiver : window;
    // Made by the connection that reads its events, with them selected from the start: no press
    // can come between its mapping and its selection. Qt's connection may name it once the
    // server has made it.
    xcb_connection_t* maker = in ? in : c_;
    k.window = xcb_generate_id(maker);
    const std::uint32_t values[] = {1, InputConnection::eventMask};
    xcb_create_window(maker, 0, k.window, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    if (in) connection_.selectDevices(k.window);
    connection_.sync();
    const char title[] = "Sketchveil input";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, k.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof title - 1, title);
    window->installEventFilter(this);
    k.receiver->installEventFilter(this);
    followGeometry(k);
    followCursor(k);
    if (const auto hole = holes_.find(target); hole != holes_.end())
        xcb::setInputHole(c_, k.window, k.size, hole->second);
    xcb_map_window(c_, k.window);
    xcb::stackNextTo(c_, k.window, target, XCB_STACK_MODE_ABOVE);
    xcb_flush(c_);
}

void InputWindows::uncover(QWidget* window) {
    const auto it = windows_.find(static_cast<xcb_window_t>(window->winId()));
    if (it == windows_.end()) return;
    window->removeEventFilter(this);
    if (it->second.receiver) it->second.receiver->removeEventFilter(this);
    xcb_destroy_window(c_, it->second.window);
    if (it->second.cursor != XCB_NONE) xcb_free_cursor(c_, it->second.cursor);
    router_.forget(it->second.window);
    windows_.erase(it);
    xcb_flush(c_);
    connection_.pace();
}

void InputWindows::setHole(xcb_window_t target, const QRect& hole) {
    if (hole.isEmpty()) {
        holes_.erase(target);
    } else {
        holes_[target] = hole;
    }
    if (const auto it = windows_.find(target); it != windows_.end())
        xcb::setInputHole(c_, it->second.window, it->second.size, hole);
}

xcb_window_t InputWindows::above(xcb_window_t target) const {
    const auto it = windows_.find(target);
    return it == windows_.end() ? xcb_window_t(XCB_NONE) : it->second.window;
}

std::optional<InputHold> InputWindows::over(xcb_window_t target) const {
    const auto it = windows_.find(target);
    if (it == windows_.end()) return std::nullopt;
    return InputHold{router_.held() != 0 && router_.held() == it->second.window, it->second.origin};
}

InputWindows::InputWindow* InputWindows::byWindow(xcb_window_t w) {
    for (auto& [target, k] : windows_)
        if (k.window == w) return &k;
    return nullptr;
}

bool InputWindows::corePointerEvent(const xcb_generic_event_t* e) {
    PointerEvent p;
    if (!readCorePointerEvent(e, p) || !byWindow(p.window)) {
        otherEvent(p.time,
                   p.kind != PointerEvent::Kind::enter && p.kind != PointerEvent::Kind::leave);
        return false;
    }
    queue(p);
    return true;
}

void InputWindows::otherEvent(std::uint32_t time, bool input) {
    connection_.catchUp(time, input);
    deliverWaiting();
}

// Qt queues the input of its own windows and hands it out once it has read what arrived
// together; input windows' events wait in the same way, so that a click on the toolbar and the
// drag that follows it reach their widgets in the order they happened. What waits goes before
// any later input Qt reads, and after what Qt read before it.
void InputWindows::queue(const PointerEvent& e) {
    if (waiting_.empty()) QCoreApplication::postEvent(this, new QEvent(deliverEvent));
    waiting_.push_back(e);
}

void InputWindows::customEvent(QEvent* event) {
    if (event->type() == deliverEvent) deliverWaiting();
}

void InputWindows::deliverWaiting() {
    if (waiting_.empty()) return;
    std::vector<PointerEvent> now;
    now.swap(waiting_);
    for (const PointerEvent& e : now)
        route(e);
    connection_.pace();
}

// Straight to the receiver: the window's own dispatch (crossings, grabs, finding the child under
// the point) has nothing to add for a widget that no other pointer input reaches, and a drag
// that leaves the window must still reach it.
void InputWindows::route(const PointerEvent& e) {
    if (e.source != PointerEvent::Source::mouse) {
        routeDevice(e);
        return;
    }
    std::vector<RoutedWindow> windows;
    windows.reserve(windows_.size());
    for (const auto& [target, k] : windows_)
        windows.push_back({k.window, QRect(k.origin, k.size)});
    const std::optional<MouseDelivery> d = router_.route(e, windows);
    if (!d) return;
    const InputWindow* k = byWindow(d->window);
    QWidget* target = k ? k->target.data() : nullptr;
    QWidget* receiver = k ? k->receiver.data() : nullptr;
    if (!target || !receiver || !target->windowHandle()) return;
    const QPointF inWindow = QPointF(d->local) / target->devicePixelRatioF();
    const QPointF local = receiver == target ? inWindow : receiver->mapFrom(target, inWindow);
    const QEvent::Type type = d->kind == MouseDelivery::Kind::press     ? QEvent::MouseButtonPress
                              : d->kind == MouseDelivery::Kind::release ? QEvent::MouseButtonRelease
                                                                        : QEvent::MouseMove;
    QMouseEvent event(type, local, inWindow, target->mapToGlobal(inWindow), d->button, d->buttons,
                      modifiersOf(d->modifiers));
    QCoreApplication::sendEvent(receiver, &event);
}

const QPointingDevice* InputWindows::qtDevice(const PointerEvent& e) {
    auto& d = qtDevices_[e.device];
    if (!d) {
        using Cap = QInputDevice::Capability;
        if (e.source == PointerEvent::Source::touch) {
            d = std::make_unique<QPointingDevice>(
                QStringLiteral("touchscreen"), e.device, QInputDevice::DeviceType::TouchScreen,
                QPointingDevice::PointerType::Finger, Cap::Position, 10, 0);
        } else {
            d = std::make_unique<QPointingDevice>(
                QStringLiteral("pen"), e.device, QInputDevice::DeviceType::Stylus,
                e.source == PointerEvent::Source::eraser ? QPointingDevice::PointerType::Eraser
                                                         : QPointingDevice::PointerType::Pen,
                Cap::Position | Cap::Pressure, 1, 3);
        }
    }
    return d.get();
}

void InputWindows::penNear(bool near) {
    if (near) penAway_.start();
    if (near == penNear_) return;
    penNear_ = near;
    std::vector<QPointer<QWidget>> receivers;
    for (const auto& [target, k] : windows_)
        receivers.push_back(k.receiver);
    for (const QPointer<QWidget>& r : receivers) {
        if (!r) continue;
        QTabletEvent event(near ? QEvent::TabletEnterProximity : QEvent::TabletLeaveProximity,
                           qtDevice({}), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                           Qt::NoButton, Qt::NoButton);
        QCoreApplication::sendEvent(r, &event);
    }
}

// A pen's or a finger's event goes to the receiver of the window whose gesture it is: a finger's
// to the window it came to, a pen's to the window it touched.
void InputWindows::routeDevice(const PointerEvent& e) {
    using Kind = PointerEvent::Kind;
    const bool touch = e.source == PointerEvent::Source::touch;
    if (touch) {
        if (e.kind == Kind::press) touchesDown_.insert(e.touch);
        if (e.kind == Kind::release) touchesDown_.erase(e.touch);
    } else {
        penNear(true);
        penDown_ = e.tipHeld;
        if (e.kind == Kind::motion) router_.penMoved(e.pixel(), e.time);
    }
    // The server keeps a finger's touch on the window where it began; a pen's events go by
    // where the pen is (see PointerRouter::routePen).
    std::uint32_t window = e.window;
    if (!touch) {
        std::vector<RoutedWindow> windows;
        windows.reserve(windows_.size());
        for (const auto& [covered, w] : windows_)
            windows.push_back({w.window, QRect(w.origin, w.size)});
        const std::optional<PenDelivery> d = router_.routePen(e, windows);
        if (!d) return;
        if (d->endOn != 0) endPenStroke(d->endOn, e);
        window = d->window;
    }
    const InputWindow* k = byWindow(window);
    QWidget* target = k ? k->target.data() : nullptr;
    QWidget* receiver = k ? k->receiver.data() : nullptr;
    if (!target || !receiver || !target->windowHandle()) return;
    const QPointF inWindow = (e.root - QPointF(k->origin)) / target->devicePixelRatioF();
    const QPointF local = receiver == target ? inWindow : receiver->mapFrom(target, inWindow);
    const QPointF global = target->mapToGlobal(inWindow);
    if (touch) {
        const QEventPoint::State state = e.kind == Kind::press     ? QEventPoint::Pressed
                                         : e.kind == Kind::release ? QEventPoint::Released
                                                                   : QEventPoint::Updated;
        const QEvent::Type type =
            e.kind == Kind::press && touchesDown_.size() == 1 ? QEvent::TouchBegin
            : e.kind == Kind::release && touchesDown_.empty() ? QEvent::TouchEnd
                                                              : QEvent::TouchUpdate;
        QTouchEvent event(type, qtDevice(e), modifiersOf(e.modifiers),
                          {QEventPoint(static_cast<int>(e.touch), state, local, global)});
        QCoreApplication::sendEvent(receiver, &event);
        return;
    }
    const QEvent::Type type = e.kind == Kind::press     ? QEvent::TabletPress
                              : e.kind == Kind::release ? QEvent::TabletRelease
                                                        : QEvent::TabletMove;
    const Qt::MouseButton button = e.kind == Kind::motion ? Qt::NoButton : buttonOf(e.button);
    Qt::MouseButtons buttons = buttonsHeld(e);
    if (e.kind == Kind::press) buttons |= button;
    if (e.kind == Kind::release) buttons &= ~Qt::MouseButtons(button);
    if (e.kind != Kind::motion && button == Qt::NoButton) return;  // the wheel
    // A pen's own moves tell where it was before them (xorg-server 21), and during its drag no
    // core move comes to say better; so the last move of a stroke stops one report short. The
    // release tells where the tip lifted: the stroke goes there first.
    if (e.kind == Kind::release && button == Qt::LeftButton && e.root != penAt_) {
        QTabletEvent last(QEvent::TabletMove, qtDevice(e), local, global, penPressure_, 0, 0, 0, 0,
                          0, modifiersOf(e.modifiers), Qt::NoButton, buttonsHeld(e));
        QCoreApplication::sendEvent(receiver, &last);
    }
    if (e.kind != Kind::release) {
        penAt_ = e.root;
        penPressure_ = e.pressure;
    }
    QTabletEvent event(type, qtDevice(e), local, global, e.pressure, 0, 0, 0, 0, 0,
                       modifiersOf(e.modifiers), button, buttons);
    QCoreApplication::sendEvent(receiver, &event);
}

// The tip lifts, for the receiver of `window`, where the pen's last move said it was.
void InputWindows::endPenStroke(std::uint32_t window, const PointerEvent& e) {
    const InputWindow* k = byWindow(window);
    QWidget* target = k ? k->target.data() : nullptr;
    QWidget* receiver = k ? k->receiver.data() : nullptr;
    if (!target || !receiver || !target->windowHandle()) return;
    const QPointF inWindow = (penAt_ - QPointF(k->origin)) / target->devicePixelRatioF();
    const QPointF local = receiver == target ? inWindow : receiver->mapFrom(target, inWindow);
    QTabletEvent event(QEvent::TabletRelease, qtDevice(e), local, target->mapToGlobal(inWindow), 0,
                       0, 0, 0, 0, 0, modifiersOf(e.modifiers), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::sendEvent(receiver, &event);
}

void InputWindows::rootChildConfigured(const xcb_configure_notify_event_t& e) {
    const auto it = windows_.find(e.window);
    if (it == windows_.end()) return;
    InputWindow& k = it->second;
    const QPoint origin(e.x, e.y);
    const QSize size(e.width, e.height);
    if (origin == k.origin && size == k.size) return;
    k.origin = origin;
    k.size = size;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(e.x),
                                    static_cast<std::uint32_t>(e.y), e.width, e.height};
    xcb_configure_window(c_, k.window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c_);
}

bool InputWindows::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::CursorChange) return false;
    for (auto& [target, k] : windows_) {
        if (t == QEvent::CursorChange && watched == k.receiver) followCursor(k);
        if (t != QEvent::CursorChange && watched == k.target) followGeometry(k);
    }
    xcb_flush(c_);
    return false;
}

void InputWindows::followGeometry(InputWindow& k) {
    xcb::Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(
        c_, xcb_get_geometry(c_, static_cast<xcb_window_t>(k.target->winId())), nullptr));
    if (!g) return;
    k.origin = QPoint(g->x, g->y);
    k.size = QSize(g->width, g->height);
    const std::uint32_t values[] = {static_cast<std::uint32_t>(g->x),
                                    static_cast<std::uint32_t>(g->y), g->width, g->height};
    xcb_configure_window(c_, k.window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

void InputWindows::followCursor(InputWindow& k) {
    if (!k.receiver) return;
    const xcb_cursor_t old = k.cursor;
    k.cursor = x11::makeCursor(c_, root_, k.receiver->cursor());
    xcb_change_window_attributes(c_, k.window, XCB_CW_CURSOR, &k.cursor);
    if (old != XCB_NONE) xcb_free_cursor(c_, old);
}

// The input connection went, and its windows with it: they are made again on Qt's connection.
void InputWindows::lost() {
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> again;
    for (auto& [target, k] : windows_) {
        if (k.target) k.target->removeEventFilter(this);
        if (k.receiver) k.receiver->removeEventFilter(this);
        if (k.cursor != XCB_NONE) xcb_free_cursor(c_, k.cursor);
        again.emplace_back(k.target, k.receiver);
    }
    windows_.clear();
    router_.forgetAll();
    for (auto& [target, receiver] : again)
        if (target) cover(target, receiver);
}

}  // namespace sv
