#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/x11/input_connection.h"
#include "platform/x11/pointer_router.h"

class QWidget;
class QPointingDevice;

namespace sv {

class PointerTrail;

// Invisible windows right above windows of ours that take every press, drag and release over
// them, through the holes of a shaped window too, and hand them straight to a receiver widget,
// whose cursor they show. Their events come on a connection of their own (InputConnection) and
// reach the receivers in order with the input Qt reads. The mouse arrives as mouse events; pens
// as tablet events with their pressure, and touchscreens as touch events, one point per finger.
class InputWindows : public QObject, private InputConnection::Client {
public:
    InputWindows(xcb_connection_t* c, xcb_window_t root, PointerTrail& trail);
    ~InputWindows() override;

    // Puts an input window over `window` for `receiver` (the window or a child); nothing when it
    // has one.
    void cover(QWidget* window, QWidget* receiver);
    // Takes it away again.
    void uncover(QWidget* window);
    // The input window over `target`, or none.
    xcb_window_t above(xcb_window_t target) const;
    // Presses in `hole` (device pixels, `target`'s coordinates) pass through the input window
    // over `target`, now and when one comes.
    void setHole(xcb_window_t target, const QRect& hole);

    // Whether a button is held over `target` now, and where it lies. None when no input window
    // covers it.
    std::optional<InputHold> over(xcb_window_t target) const;

    // Takes what waits on the input connection: a frame is about to be painted.
    void take() { connection_.take(); }

    // Events Qt's connection reads:
    // - a core pointer event; true when it was an input window's, now taken;
    bool corePointerEvent(const xcb_generic_event_t* e);
    // - any other event of time `time`, the user's input or not: what came before goes first;
    void otherEvent(std::uint32_t time, bool input);
    // - a client message; true when it was the input connection's marker;
    bool clientMessage(const xcb_client_message_event_t& m) { return connection_.markerBack(m); }
    // - a child of the root was configured: an input window follows the window it covers, as
    //   Qt configures a window it has not shown yet only when it shows it, without telling the
    //   widget.
    void rootChildConfigured(const xcb_configure_notify_event_t& e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct InputWindow {
        QPointer<QWidget> target;
        QPointer<QWidget> receiver;
        xcb_window_t window = XCB_NONE;
        xcb_cursor_t cursor = XCB_NONE;
        QPoint origin;  // the target's, in root coordinates (device pixels)
        QSize size;
    };
    std::map<xcb_window_t, QRect> holes_;  // by target

    // What the input connection brings.
    void handOut(const PointerEvent& e, bool queued) override;
    bool held() const override;
    void lost() override;
    void devicesChanged() override;

    void queue(const PointerEvent& e);
    void deliverWaiting();
    void route(const PointerEvent& e);
    void routeDevice(const PointerEvent& e);
    void endPenStroke(std::uint32_t window, const PointerEvent& e);
    // The pen came near or went: every receiver hears of it (fingers do not draw meanwhile).
    void penNear(bool near);
    const QPointingDevice* qtDevice(const PointerEvent& e);
    void followGeometry(InputWindow& k);
    void followCursor(InputWindow& k);
    InputWindow* byWindow(xcb_window_t w);

    xcb_connection_t* c_;
    xcb_window_t root_;
    PointerRouter router_;
    InputConnection connection_;
    std::map<xcb_window_t, InputWindow> windows_;  // by the window they cover
    std::vector<PointerEvent> waiting_;            // in order, not handed out yet

    // XInput2 has no proximity events: a pen is near while its events come, and gone once they
    // have stopped for a while.
    QTimer penAway_;
    bool penNear_ = false;
    bool penDown_ = false;
    // Where the pen's last move or press said it was, and its pressure there.
    QPointF penAt_;
    double penPressure_ = 1;
    std::set<std::uint32_t> touchesDown_;
    std::map<std::uint16_t, std::unique_ptr<QPointingDevice>> qtDevices_;
};

}  // namespace sv
