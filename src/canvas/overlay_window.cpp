#include "canvas/overlay_window.h"

#include <QScreen>
#include <QWindow>

#include "canvas/canvas_view.h"
#include "platform/screen_registry.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"

namespace sv {

void takeInputAtFrames(CanvasView& canvas) {
    canvas.setBeforeFrame([&canvas] {
        WindowSystem::instance().takeInput();
        return canvas.gestureUnderway();
    });
}

OverlayWindow::OverlayWindow(QScreen* screen)
    : QWidget(nullptr, WindowSystem::chromeWindowFlags()),
      canvas_(new CanvasView(this)),
      displayID_(displayNumber(screen)),
      screen_(screen) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Sketchveil ink"));
    takeInputAtFrames(*canvas_);
    // The native window must exist before its flags or properties can be set.
    winId();
    WindowSystem::instance().prepareChrome(this);
    if (screen) {
        windowHandle()->setScreen(screen);
        setFrame(screen->geometry());
    }
}

bool OverlayWindow::belongsTo(const QScreen* screen) const {
    if (const auto n = displayNumber(screen)) return displayID_ == n;
    return !displayID_ && screen_ && screen_ == screen;
}

void OverlayWindow::setFrame(const QRect& frame) {
    if (geometry() != frame) setGeometry(frame);
}

void OverlayWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
}

void OverlayWindow::setClickThrough(bool on) {
    if (clickThrough_ == on) return;
    clickThrough_ = on;
    // Presses pass on from now: a stroke under way ends here, as at a release.
    if (on) canvas_->endGesture();
    applyClickThrough();
}

void OverlayWindow::applyClickThrough() {
    // The window that catches the pointer over the overlay goes before the overlay lets clicks
    // through, and comes after it takes them again: no click lands on it in between.
    if (clickThrough_) updatePointerCatch();
    // On the native window only: changing the widget's flags would unmap and remap it.
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowTransparentForInput, clickThrough_);
    if (!clickThrough_) updatePointerCatch();
    WindowSystem::instance().flush();
}

void OverlayWindow::setShaped(bool on) {
    if (shaped_ == on) return;
    shaped_ = on;
    canvas_->setLook(on ? InkLook::opaque : InkLook::translucent);
    ShapedWindows::setShaped(this, on);
    updatePointerCatch();
    WindowSystem::instance().flush();
}

void OverlayWindow::updatePointerCatch() {
    WindowSystem::instance().catchPointer(this, canvas_, isVisible() && !clickThrough_);
}

void OverlayWindow::orderFront() {
    if (!isVisible()) {
        // The input window first: from the moment the overlay shows, its input goes there.
        WindowSystem::instance().catchPointer(this, canvas_, !clickThrough_);
        show();
        applyClickThrough();
    }
    // Not raised here: on top of everything it would lie above the toolbar, and every click on
    // a button would land on the canvas until the next restack. The overlay set stacks it right
    // below the toolbar; mapped again, it is back where it was.
    WindowSystem::instance().flush();
}

void OverlayWindow::orderOut() {
    hide();
    updatePointerCatch();
    WindowSystem::instance().flush();
}

}  // namespace sv
