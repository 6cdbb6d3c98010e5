#pragma once

#include <xcb/render.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <functional>
#include <vector>

namespace sv {

// The pixels a shaped window grows by while a button is held over it, drawn straight onto the
// screen, over the windows below it and under those above it, and taken into its shape in one
// change once drawing pauses (the window system decides when). Every change of a shape costs the
// server in proportion to the whole shape: with a screen full of ink, a shape that grew each frame
// of a drag cost many times what painting the stroke did.
//
// What is drawn ahead belongs to no window until then, so a window below that repaints there
// paints over it; redraw() puts it back.
class DrawAhead {
public:
    // `window` is a direct child of `root`. Windows above it for which `seeThrough` holds (shaped
    // windows that show little) do not hide the drawing. Nothing is drawn where the server lacks
    // what this takes (see usable()).
    DrawAhead(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
              std::function<bool(xcb_window_t)> seeThrough);
    ~DrawAhead();
    DrawAhead(const DrawAhead&) = delete;
    DrawAhead& operator=(const DrawAhead&) = delete;

    // Whether the server composites pictures (Render) of the window's depth and the root's
    // visual, in an image byte order this machine shares.
    bool usable() const { return usable_; }
    bool empty() const { return drawn_.empty(); }
    // Everything drawn ahead and not yet taken into the shape, in window coordinates.
    std::vector<QRect> drawn() const;
    // How long the oldest of it has waited, in milliseconds.
    qint64 age() const { return drawn_.empty() ? 0 : since_.elapsed(); }

    // Draws the pixels `added` of `image` (the window's content, window coordinates) where the
    // window lies, at `origin` in root coordinates. False when it cannot, for example for a
    // window that is no child of the root: then nothing was drawn.
    bool draw(const std::vector<QRect>& added, const QImage& image, QPoint origin);
    // Puts back what the screen showed where pixels drawn ahead turned transparent again (a
    // stroke's smoothed end moves as it grows), and returns the rest of `removed`: the pixels
    // that are in the window's shape.
    std::vector<QRect> retract(const std::vector<QRect>& removed);
    // Draws all of it again, over whatever windows below painted there since.
    void redraw();
    // Copies what was drawn ahead into the window, whose shape has just taken it in, and forgets
    // it: the window shows those pixels from now on.
    void moveIntoWindow();
    // Has the windows below repaint where the drawing ahead lies, and forgets it: for a window
    // that goes away or shows everything, which will not take it in.
    void discard();
    // The windows above this one moved, came or went.
    void stackingChanged() { aboveKnown_ = false; }

private:
    bool findAbove();
    bool ensurePixmaps(QSize size);
    void freePixmaps();
    void upload(const QImage& image, const QRect& box);
    // Composites the pixmap onto `target`, at `origin` for window coordinates, within `rects`.
    void composite(xcb_render_picture_t target, QPoint origin, const std::vector<QRect>& rects);
    // Copies `rects` of the screen into below_ (`save`) or back from it.
    void copyBelow(bool save, const std::vector<QRect>& rects);
    std::vector<QRect> outsideAbove(const std::vector<QRect>& rects) const;

    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_window_t window_;
    std::function<bool(xcb_window_t)> seeThrough_;
    bool usable_ = false;
    std::uint8_t depth_ = 0;
    std::uint8_t rootDepth_ = 0;
    xcb_render_pictformat_t windowFormat_ = XCB_NONE;
    xcb_render_pictformat_t rootFormat_ = XCB_NONE;
    std::size_t maxRequestBytes_ = 0;

    // The window's pixels as sent, on the server: what the screen and later the window copy.
    xcb_pixmap_t pixmap_ = XCB_NONE;
    QSize pixmapSize_;
    xcb_gcontext_t gc_ = XCB_NONE;
    xcb_render_picture_t pixmapPicture_ = XCB_NONE;
    xcb_render_picture_t screen_ = XCB_NONE;  // the root, drawing over its children
    // What the screen showed where pixels were drawn ahead, in window coordinates.
    xcb_pixmap_t below_ = XCB_NONE;
    xcb_gcontext_t belowGc_ = XCB_NONE;  // copies to and from the screen over its children

    // What each draw() drew: the pixels of a stroke's end that go again are mostly in the last.
    struct Piece {
        QRegion pixels;
        QRect bounds;
    };
    std::vector<Piece> drawn_;
    QElapsedTimer since_;  // the first piece
    QPoint origin_;        // the window's, when last drawn
    QRegion above_;        // the windows above this one, in its coordinates
    bool aboveKnown_ = false;
};

}  // namespace sv
