#pragma once

#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace sv {

class CanvasView;

// Has every frame of `canvas` first take the pointer input the window system holds, and frames
// follow one another while a button is held: the window system may keep a drag's moves until a
// frame takes them. Each overlay does this for its canvas.
void takeInputAtFrames(CanvasView& canvas);

// A transparent, borderless window over one whole screen, holding that screen's canvas. It is
// override-redirect: above full-screen windows, on every desktop, never focused, never framed.
class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    explicit OverlayWindow(QScreen* screen);

    CanvasView* canvas() const { return canvas_; }
    // The display number of the screen it was made for; none for a screen without a name.
    std::optional<std::uint32_t> displayID() const { return displayID_; }
    // Whether this overlay belongs to `screen`: the same display number, or for a screen
    // without a number, the very same screen.
    bool belongsTo(const QScreen* screen) const;

    // Presses pass through to the windows below while the ink stays visible.
    void setClickThrough(bool on);
    bool clickThrough() const { return clickThrough_; }

    // Shows the window without activating anything, where it was in the stacking order (the
    // overlay set puts it in its place, below the toolbar); hides it.
    void orderFront();
    void orderOut();

    // Without a compositing manager the overlay is shaped to its ink: it shows the ink and the
    // desktop everywhere else, and in draw mode still takes every press on its screen.
    void setShaped(bool on);

    // Follows the screen's full frame.
    void setFrame(const QRect& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyClickThrough();
    // Whether presses over the window go straight to the canvas: shown and drawing. Straight,
    // because the window system's usual way to a widget costs more than drawing; through the
    // shape's holes too, when shaped.
    void updatePointerCatch();

    CanvasView* canvas_;
    std::optional<std::uint32_t> displayID_;
    QPointer<QScreen> screen_;
    bool clickThrough_ = false;
    bool shaped_ = false;
};

}  // namespace sv
