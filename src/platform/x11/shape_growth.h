#pragma once

#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/x11/pointer_router.h"
#include "platform/x11/x11_draw_ahead.h"

class QWidget;

namespace sv {

// The X bounding shapes of shaped windows, which show only the pixels their shape covers and
// whatever lies below everywhere else, with no compositing manager needed.
//
// Every change of a shape costs the server in proportion to the whole shape. So while a button
// is held over a shaped window, what it grows by is drawn straight onto the screen (DrawAhead)
// and joins the shape in one change once drawing pauses; and when the server is still busy with
// the last change, new pixels wait and go together once it is through.
class ShapeGrowth : public QObject {
public:
    // Whether a button is held over a window, and where it lies; none when no input window
    // covers it.
    using HoldOf = std::function<std::optional<InputHold>(xcb_window_t window)>;

    ShapeGrowth(xcb_connection_t* c, xcb_window_t root, HoldOf holdOf);

    void setShaped(QWidget* window, bool on);
    bool isShaped(xcb_window_t w) const { return shaped_.count(w) > 0; }
    // See WindowSystem::reshape.
    void reshape(QWidget* window, const std::vector<QRect>& removed,
                 const std::vector<QRect>& added, const QImage& pixels);

    // Whether an expose event only asks for pixels that went out right after the shape grew.
    bool answersGrowth(const xcb_expose_event_t& e) const;
    // Windows above a shaped one moved, came or went.
    void stackingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A shaped window's growth: the request whose reply says the server is through with the last
    // change, and the pixels to add after it.
    struct Growth {
        std::optional<unsigned> fence;
        std::vector<QRect> pending;
    };

    bool busy(Growth& g);
    void sendPending(xcb_window_t w, Growth& g);
    void sendWaitingGrowth();
    DrawAhead* drawingAhead(QWidget* window, xcb_window_t w);
    void settleDrawnAhead(xcb_window_t w, const std::vector<QRect>& added = {});
    void tendDrawingAhead();
    unsigned sendRectangles(xcb_window_t w, std::uint8_t op, const std::vector<QRect>& rects);

    xcb_connection_t* c_;
    xcb_window_t root_;
    HoldOf holdOf_;
    std::set<xcb_window_t> shaped_;
    // The last request that grew each shaped window's shape with pixels sent right after it.
    std::map<xcb_window_t, unsigned> grown_;
    std::map<xcb_window_t, Growth> growth_;
    QTimer growthPoll_;
    std::map<xcb_window_t, std::unique_ptr<DrawAhead>> ahead_;
    QTimer aheadTick_;
    QElapsedTimer sinceHeld_;  // since a button was last seen held over a shaped window
};

}  // namespace sv
