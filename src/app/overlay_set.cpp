#include "app/overlay_set.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <chrono>

#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "diagnostics/report.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"
#include "tips/tip_controller.h"
#include "toolbar/paint_kit.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {

OverlaySet::OverlaySet(QObject* parent) : QObject(parent) {}

OverlaySet::~OverlaySet() = default;

std::vector<OverlayWindow*> OverlaySet::overlays() const {
    std::vector<OverlayWindow*> out;
    for (const auto& o : overlays_)
        out.push_back(o.get());
    return out;
}

// A status line like those of the hot-key services: English in every language, since logs and
// scripts read it.
std::string lookLine(bool compositing, bool changed) {
    if (compositing)
        return std::string(changed ? "a compositing manager started"
                                   : "a compositing manager runs") +
               ": translucent ink";
    return std::string(changed ? "the compositing manager stopped"
                               : "no compositing manager runs") +
           ": the overlays show only the ink, the highlighter is striped";
}

void OverlaySet::chooseLook() {
    // Known before the first window shows: without a compositor the windows are shaped.
    compositing_ = WindowSystem::instance().compositingManagerRunning();
    PaintKit::setOuterShadows(compositing_);
    report(lookLine(compositing_, false));
    TipController::shared().setShaped(!compositing_);
}

void OverlaySet::follow() {
    watchScreens();
    QPointer<OverlaySet> self(this);
    WindowSystem::instance().watchCompositing([self](bool running) {
        if (self) self->compositingChanged(running);
    });
    // A compositing manager that was starting may have begun to composite since the look was
    // chosen, before anyone listened.
    compositingChanged(WindowSystem::instance().compositingManagerRunning());
    // Another window that comes up may cover ours: restack once after each burst of changes.
    WindowSystem::instance().watchStacking([self] {
        if (self) self->scheduleRaise();
    });
}

void OverlaySet::compositingChanged(bool running) {
    if (running == compositing_) return;
    compositing_ = running;
    report(lookLine(running, true));
    PaintKit::setOuterShadows(running);
    for (auto& o : overlays_)
        o->setShaped(!running);
    if (ToolbarPanel* panel = chrome_.toolbar ? chrome_.toolbar() : nullptr) {
        ShapedWindows::setShaped(panel, !running);
        panel->root()->update();
    }
    TipController::shared().setShaped(!running);
    raise();
    emit lookChanged();
}

// ---- screens ----

void OverlaySet::watchScreens() {
    auto watch = [this](QScreen* s) {
        connect(s, &QScreen::geometryChanged, this, &OverlaySet::scheduleScreensChanged);
        connect(s, &QScreen::availableGeometryChanged, this, &OverlaySet::scheduleScreensChanged);
    };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* s) {
        watch(s);
        scheduleScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OverlaySet::scheduleScreensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            &OverlaySet::scheduleScreensChanged);
}

// Screen changes arrive in bursts (a monitor added fires several signals); one rebuild follows.
void OverlaySet::scheduleScreensChanged() {
    runOnceAfterThisEvent(screensChangePending_, &OverlaySet::followScreens);
}

void OverlaySet::followScreens() {
    rebuild();
    emit screensChanged();
}

void OverlaySet::runOnceAfterThisEvent(bool& pending, void (OverlaySet::*step)()) {
    if (pending) return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this, &pending, step] {
            pending = false;
            (this->*step)();
        },
        Qt::QueuedConnection);
}

void OverlaySet::rebuild() {
    const QList<QScreen*> screens = QGuiApplication::screens();

    // Drop the overlays whose screen is gone, with their ink.
    std::vector<std::unique_ptr<OverlayWindow>> kept;
    for (auto& o : overlays_) {
        if (std::any_of(screens.begin(), screens.end(),
                        [&](const QScreen* s) { return o->belongsTo(s); })) {
            kept.push_back(std::move(o));
        } else {
            // A press on it may be under way: it goes after the current event.
            o->orderOut();
            o.release()->deleteLater();
        }
    }
    overlays_ = std::move(kept);

    for (QScreen* s : screens) {
        auto it = std::find_if(overlays_.begin(), overlays_.end(),
                               [&](const auto& o) { return o->belongsTo(s); });
        if (it != overlays_.end()) {
            (*it)->setFrame(s->geometry());
            continue;
        }
        auto o = std::make_unique<OverlayWindow>(s);
        QPointer<OverlaySet> self(this);
        o->canvas()->onInteraction = [self] {
            if (self) self->raise();
        };
        o->setClickThrough(!pen_.draw);
        o->setShaped(!compositing_);
        if (inkVisible_) o->orderFront();
        overlays_.push_back(std::move(o));
    }
    apply(pen_);
    raise();
}

// ---- ink ----

void OverlaySet::apply(const Pen& pen) {
    pen_ = pen;
    for (const auto& o : overlays_) {
        CanvasView* c = o->canvas();
        c->setTool(pen.tool);
        c->setColor(pen.color);
        c->setPenSize(pen.size);
        c->setLaserDelay(std::chrono::duration_cast<FrameClock::Duration>(
            std::chrono::duration<double>(pen.laserFadeSeconds)));
        o->setClickThrough(!pen.draw);
        c->refreshCursor();
    }
}

void OverlaySet::setInkVisible(bool visible) {
    inkVisible_ = visible;
    for (const auto& o : overlays_) {
        if (visible) {
            o->orderFront();
        } else {
            o->orderOut();
        }
    }
    if (visible) raise();
}

void OverlaySet::undo() {
    for (const auto& o : overlays_)
        o->canvas()->undo();
}

void OverlaySet::redo() {
    for (const auto& o : overlays_)
        o->canvas()->redo();
}

void OverlaySet::clear() {
    for (const auto& o : overlays_)
        o->canvas()->clear();
}

// ---- stacking ----

void OverlaySet::scheduleRaise() {
    runOnceAfterThisEvent(raisePending_, &OverlaySet::raise);
}

void OverlaySet::raise() {
    std::vector<QWidget*> order;
    for (const auto& o : overlays_) {
        if (o->isVisible()) order.push_back(o.get());
    }
    if (ToolbarPanel* panel = chrome_.toolbar ? chrome_.toolbar() : nullptr) {
        if (!panel->isVisible()) panel->show();
        order.push_back(panel);
    }
    if (TipView* tip = TipController::shared().panel(); tip && tip->isVisible())
        order.push_back(tip);
    QRect clearFrame;
    QWidget* keptClear = chrome_.keptClear ? chrome_.keptClear() : nullptr;
    if (keptClear && keptClear->isVisible()) {
        order.push_back(keptClear);
        clearFrame = keptClear->frameGeometry();
    }
    // Seen through the ink too, where a compositor paints the overlays above it regardless.
    // Clicks there reach the window where the window manager keeps the ink above it
    // (metacity keeps its windows below every override-redirect one). The desktop's panels and
    // the tray take their clicks while drawing too (the tray menu brings everything back), with
    // the ink still shown above them.
    const std::vector<QRect> panels = WindowSystem::instance().panels();
    for (const auto& o : overlays_) {
        const QPoint origin = o->geometry().topLeft();
        const QRect hole = clearFrame.translated(-origin);
        o->canvas()->setHole(hole);
        QRegion input(hole);
        for (const QRect& p : panels)
            input += p.translated(-origin);
        WindowSystem::instance().setInputHole(o.get(), input);
    }
    // An open menu (the tray's) stays above everything while it is up.
    if (QWidget* popup = QApplication::activePopupWidget()) order.push_back(popup);
    WindowSystem::instance().keepOnTop(order);
}

}  // namespace sv
