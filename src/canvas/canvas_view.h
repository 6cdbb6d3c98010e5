#pragma once

#include <QImage>
#include <QRegion>
#include <QTouchEvent>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/frame_clock.h"
#include "canvas/frame_pacer.h"
#include "canvas/ink_layer.h"
#include "canvas/palm_rejection.h"
#include "canvas/stroke_renderer.h"
#include "canvas/tool_cursor.h"
#include "ink/color.h"
#include "ink/history.h"
#include "ink/laser_burst.h"
#include "ink/stroke.h"
#include "ink/tool.h"

namespace sv {

// One screen's drawing surface: turns left-button presses, drags and releases into strokes,
// keeps them with their undo history, and paints them over a barely visible wash. A pen draws as
// the mouse does, with its pressure setting the width of pen strokes; its eraser end erases whole
// strokes whatever the tool. Every finger on a touchscreen draws a stroke of its own, except
// while a pen is in proximity.
//
// Committed strokes are painted into a cached layer (an InkLayer) that is rebuilt only when the
// list changes other than by an append; each event marks only the area it changed. Every event
// takes effect at once, but the canvas paints at most once per frame of its screen (a FramePacer):
// what changed since the last paint is painted together when the next frame is due.
class CanvasView : public QWidget {
    Q_OBJECT
public:
    explicit CanvasView(QWidget* parent = nullptr);

    // Replaces the clock that paces repaints (by default real time and the event loop).
    void setFrameClock(std::unique_ptr<FrameClock> clock) { pacer_.setClock(std::move(clock)); }
    // The shortest time between two paints: one frame of the canvas's screen.
    FrameClock::Duration frameInterval() const { return pacer_.frameInterval(); }
    // Runs first in every frame, before anything is painted: the place to hand the canvas the
    // input that waits for it. Returns whether the next frame comes one interval later even if
    // nothing has marked it by then. Without one, nothing is taken and frames go on while a
    // gesture is under way.
    void setBeforeFrame(std::function<bool()> hook) { pacer_.setBeforeFrame(std::move(hook)); }
    // Whether a press or touch on the canvas began a gesture that no release or endGesture() has
    // ended.
    bool gestureUnderway() const { return leftDown_ || !touches_.empty(); }

    Tool tool() const { return tool_; }
    const Rgb& color() const { return color_; }
    // The pen size in points (QWidget's size() is the canvas's own).
    double penSize() const { return size_; }
    // A change of tool during a gesture ends it as a release would and starts the new tool's
    // gesture where the pointer is now (not a gesture of the pen's eraser end, nor of fingers,
    // which keep what they began with).
    void setTool(Tool tool);
    void setColor(const Rgb& color) { color_ = color; }
    void setPenSize(double size);

    // Width of a new freehand stroke; the highlighter draws two and a half times wider.
    double strokeWidth() const { return freehandWidth(tool_, size_); }
    // Width of a pen stroke where the pen pressed with `pressure` (0 to 1): the size at a firm
    // press, a quarter of it at the lightest.
    double pressureWidth(double pressure) const;
    double eraseRadius() const { return sv::eraseRadius(size_); }

    // Runs at every press and every release, never during drags.
    std::function<void()> onInteraction;

    const std::vector<Stroke>& strokes() const { return ink_.strokes(); }
    // The stroke or shape being drawn; it grows in place and becomes a Stroke when committed.
    using LiveStroke = StrokeParts;
    // The mouse's or pen's stroke in progress.
    const std::optional<LiveStroke>& live() const { return mouse_.live; }
    // Strokes in progress of every kind: the mouse's or pen's and one per finger.
    std::size_t liveCount() const;
    // Whether a pen is in proximity of the canvas, so that fingers do not draw.
    bool penNear() const { return palm_.penNear(); }
    const History<Stroke>& history() const { return history_; }

    // The laser pen's strokes that are still shown, the one being drawn not among them. They are
    // no part of the ink: no history step, and nothing erases, undoes or clears them; they fade
    // by themselves (see LaserBurst), or go at once without a compositing manager (the opaque
    // look).
    const std::vector<StrokeParts>& laserStrokes() const { return laserStrokes_; }
    // How strongly they show now, 0 to 1.
    double laserOpacity() const { return laserBurst_.opacity(pacer_.now()); }
    // The wait from the end of the last laser stroke to the start of the fade.
    void setLaserDelay(FrameClock::Duration delay);

    // Appends a stroke and records the list.
    void inject(const Stroke& stroke);
    void undo();
    void redo();
    void clear();

    // Ends the gestures in progress as releases at the last positions would: each stroke is
    // committed with its history step (a shape under the minimum size is dropped). For when the
    // canvas loses its gestures without a release: hidden, or switched to click-through.
    void endGesture();

    // Rebuilds the tool cursor from the current tool, size and colour.
    void refreshCursor();

    using CursorShape = sv::CursorShape;
    // The cursor the current tool shows: a crosshair for shapes, else a dot or a ring.
    CursorShape makeCursor(qreal devicePixelRatio = 1.0) const {
        return toolCursorShape(tool_, color_, size_, devicePixelRatio);
    }

    // An area (canvas coordinates) painted fully transparent whatever ink lies there: where a
    // window that must show above the ink lies, for compositors that paint this window above
    // every managed one whatever the stacking order. Empty for none.
    void setHole(const QRect& area);

    // Translucent by default; opaque where no compositing manager blends the overlay.
    void setLook(InkLook look);
    InkLook look() const { return ink_.look(); }

    // Paints the whole canvas (wash and every stroke, live one last) into `painter`.
    void renderAll(QPainter& painter) const;

    // The cached layer of committed strokes, as last painted.
    const QImage& layer() const { return ink_.image(); }
    // Memory held by cached layers of cleared stroke lists, kept so that undoing a clear needs
    // no repaint of every stroke: at most two, each the size of the layer.
    std::size_t keptLayerBytes() const { return ink_.keptLayerBytes(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // One press-drag-release: the mouse's or pen's, or a finger's.
    struct Gesture {
        std::optional<LiveStroke> live;
        Point shapeStart;
        bool erasedThisDrag = false;
        Point pointer;  // where the last press or drag was
        // The pen's eraser end: erases whole strokes whatever the tool.
        bool eraserEnd = false;
        // Pen strokes take the width from the pressure of each event.
        bool pressure = false;
        // The stroke is the laser pen's.
        bool laser = false;
    };

    void touchEvent(QTouchEvent* event);
    void penProximity(bool near);
    void cancelTouch(int id);
    Tool toolOf(const Gesture& g) const { return g.eraserEnd ? Tool::eraser : tool_; }
    // Shapes are straight lines at the pen size, whatever the pressure.
    StrokeStyle shapeStyle() const { return {.color = color_, .width = size_}; }

    void press(Gesture& g, Point p, double pressure = 1);
    void drag(Gesture& g, Point p, double pressure = 1);
    void release(Gesture& g, Point p);
    void erase(Gesture& g, Point p);
    // A laser stroke ended (kept or dropped).
    void laserEnded();
    // Sets the alarm for the burst's next step, or at its end drops it.
    void laserTick();

    // The layer, told first the canvas's size and pixel ratio: the ratio changes with the
    // screen, and no event says so.
    InkLayer& ink();
    void record();
    void interacted();
    static QRectF liveBounds(const Gesture& g);
    static double inkWidth(const Gesture& g);
    // The strokes in progress, in the order they are drawn: the mouse's or pen's, then the
    // fingers'.
    template <class F>
    void forEachLive(F f) const {
        if (mouse_.live) f(*mouse_.live, mouse_.laser);
        for (const auto& [id, g] : touches_)
            if (g.live) f(*g.live, g.laser);
    }
    // Draws the live strokes and the laser burst; with an `area`, only what reaches it.
    void paintStrokesOver(QPainter& p, const QRectF* area) const;
    // Asks for `area` to be painted at the next frame.
    void markDirty(const QRegion& area) { pacer_.mark(area); }
    void markDirty(const QRectF& area) { markDirty(QRegion(area.toAlignedRect())); }

    Tool tool_ = Tool::pen;
    Rgb color_ = colorFromHex(defaultColorHex);
    double size_ = defaultPenSize;
    InkLayer ink_{[this](const QRegion& area) { markDirty(area); }};
    History<Stroke> history_;
    Gesture mouse_;  // the mouse's or pen's
    bool leftDown_ = false;
    bool tabletDown_ = false;         // the press was a pen's
    std::map<int, Gesture> touches_;  // by touch point id
    PalmRejection palm_;
    LaserBurst laserBurst_;
    std::vector<StrokeParts> laserStrokes_;
    QRectF laserArea_;  // where the burst's strokes paint

    QRect hole_;

    FramePacer pacer_{*this, [this] { return gestureUnderway(); }};
};

}  // namespace sv
