/*
 * Shows a text label beside the pointer after a short rest on a control. hover() restarts or
 * cancels the timer, whose timeout calls show(); that creates the TipView on first use, sizes it
 * from its text, gets an origin from Placement in y-up space and converts it back to window
 * coordinates. Until that first tip panel_ is null, so the methods that touch it check first.
 * TipView paints the bubble inset in its window, leaving room for the shadow.
 */
#include "tips/tip_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "platform/shaped_window.h"
#include "platform/window_system.h"
#include "toolbar/paint_kit.h"
#include "toolbar/placement.h"
#include "toolbar/screen_space.h"

namespace sv {

namespace {

constexpr double padX = 10, padY = 5, shadowRoom = 8, fontSize = 12.5;

QFont tipFont() {
    QFont f = QGuiApplication::font();
    // The design's sizes are logical pixels; Qt's points are 96/72 of those.
    f.setPointSizeF(fontSize * 72.0 / 96.0);
    f.setWeight(QFont::Normal);
    return f;
}

}  // namespace

TipView::TipView(QWidget* parent)
    : QWidget(parent, WindowSystem::chromeWindowFlags() | Qt::WindowTransparentForInput) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Sketchveil tip"));
    setFont(tipFont());
}

// Repaints but does not resize; show() reads sizeHint() afterwards and sets the geometry to match
// the new text.
void TipView::setText(const QString& text) {
    text_ = text;
    update();
}

QSize TipView::sizeHint() const {
    const QFontMetricsF m(font());
    // Text measures are rounded up so a fraction is not cut off. Text 40.2 wide gives 41 + 20 + 16
    // = 77.
    const double w = std::ceil(m.horizontalAdvance(text_)) + 2 * padX + 2 * shadowRoom;
    const double h = std::ceil(m.height()) + 2 * padY + 2 * shadowRoom;
    return QSize(int(w), int(h));
}

void TipView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    const QPainterPath shape = PaintKit::roundedRect(bubble, 8);
    if (PaintKit::outerShadows()) PaintKit::shadow(p, shape, PaintKit::black(0.6), 4, 0, 2);
    QLinearGradient face(bubble.topLeft(), bubble.bottomLeft());
    face.setColorAt(0, PaintKit::hex("3B3458"));
    face.setColorAt(1, PaintKit::hex("1A1625"));
    p.fillPath(shape, face);
    QPen border(PaintKit::white(0.35), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    // Without a compositor the half of the border outside the bubble would turn into a hard line.
    p.strokePath(PaintKit::outerShadows()
                     ? shape
                     : PaintKit::roundedRect(bubble.adjusted(0.5, 0.5, -0.5, -0.5), 7.5),
                 border);
    p.setPen(PaintKit::hex("F5F0E8"));
    p.setFont(font());
    p.drawText(bubble, Qt::AlignCenter, text_);
    p.end();
    // The painter is ended first, so the drawing is finished when the region is handed on.
    ShapedWindows::afterPaint(this, event->region());
}

TipController& TipController::shared() {
    // Never deleted, so its timer and panel are not torn down during static destruction, after the
    // application object is gone.
    static TipController* instance = new TipController();
    return *instance;
}

TipController::TipController() {
    timer_.setSingleShot(true);
    timer_.setInterval(delayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { show(pendingText_); });
}

void TipController::hover(bool on, const std::string& text) {
    // Each call restarts the delay. A tip already visible stays up while the pointer moves to
    // another control with text, until show() replaces it.
    timer_.stop();
    if (!on || text.empty()) {
        if (panel_) panel_->hide();
        return;
    }
    pendingText_ = text;
    timer_.start();
}

void TipController::hideNow() {
    // Takes the "off" branch, which cancels a waiting tip as well as hiding a visible one.
    hover(false, {});
}

void TipController::setShaped(bool on) {
    shaped_ = on;
    if (panel_) {
        ShapedWindows::setShaped(panel_, on);
        panel_->update();
    }
}

void TipController::show(const std::string& text) {
    if (!panel_) {
        panel_ = new TipView();
        // Forces the native window into being, as windowHandle() may be null before that.
        panel_->winId();
        if (QWindow* w = panel_->windowHandle()) w->setFlag(Qt::WindowTransparentForInput, true);
        ShapedWindows::setShaped(panel_, shaped_);
    }
    panel_->setText(QString::fromStdString(text));
    const QSize size = panel_->sizeHint();
    const QPoint pointer = QCursor::pos();

    // Stays empty when there is no screen at all; tipOrigin() then skips the clamping.
    std::optional<Rect> visible;
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) visible = ScreenSpace::toUp(QRectF(screen->availableGeometry()));

    // The rules work in the y-up space: the pointer is a point, the tip a rectangle.
    const Point origin =
        Placement::tipOrigin(dock_(), ScreenSpace::toUp(QPointF(pointer)),
                             {double(size.width()), double(size.height())}, visible);
    const QRect frame = ScreenSpace::toDownRounded(
        {origin.x, origin.y, double(size.width()), double(size.height())});
    panel_->setGeometry(frame);
    panel_->show();
    panel_->raise();
    WindowSystem::instance().flush();
}

}  // namespace sv
