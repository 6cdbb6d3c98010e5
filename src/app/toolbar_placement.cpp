#include "app/toolbar_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <utility>
#include <vector>

#include "platform/window_system.h"
#include "tips/tip_controller.h"
#include "toolbar/placement.h"
#include "toolbar/screen_space.h"
#include "toolbar/toolbar_model.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {

namespace {

// The part of the screen the toolbar may use, in the docking space: the work area, less where
// the desktop draws panels it does not list there.
Rect usableArea(QScreen* screen) {
    QRect area = screen->availableGeometry();
    if (area == screen->geometry()) {
        const PanelRoom room = WindowSystem::instance().unlistedPanels();
        area.adjust(0, room.top, 0, -room.bottom);
    }
    return ScreenSpace::toUp(QRectF(area));
}

std::vector<Placement::NamedArea> namedAreas(const QList<QScreen*>& screens) {
    std::vector<Placement::NamedArea> areas;
    for (QScreen* s : screens)
        areas.push_back({s->name().toStdString(), ScreenSpace::toUp(QRectF(s->geometry()))});
    return areas;
}

}  // namespace

ToolbarPlacement::ToolbarPlacement(ToolbarModel* model, QObject* parent)
    : QObject(parent), model_(model) {}

ToolbarPlacement::~ToolbarPlacement() = default;

void ToolbarPlacement::createPanel(ToolbarRoot* root, Point origin) {
    panel_ = std::make_unique<ToolbarPanel>(root);
    panel_->setGeometry(ScreenSpace::toDownRounded({origin.x, origin.y, 100, 100}));
}

Rect ToolbarPlacement::frame() const {
    return ScreenSpace::toUp(QRectF(panel_->geometry()));
}

QScreen* ToolbarPlacement::currentScreen() const {
    return screenFor(home_ ? home_->screen : std::string());
}

QScreen* ToolbarPlacement::screenFor(const std::string& home) const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (panel_) {
        // From the panel's own geometry: the window's screen can lag behind a move.
        if (const auto i = Placement::screenOf(namedAreas(screens), home, frame()))
            return screens[static_cast<qsizetype>(*i)];
    }
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s;
    return screens.isEmpty() ? nullptr : screens.first();
}

void ToolbarPlacement::refit() {
    if (!panel_) return;
    // The scale follows the screen the toolbar is on now (it may have been dragged to a smaller
    // one, or the screens changed); unchanged scales are left alone.
    relayout();
    const QSize fitting = panel_->root()->fittingSize();
    if (fitting.width() <= 0) return;
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = usableArea(screen);
    const bool formChanged = fittedCollapsed_ && *fittedCollapsed_ != model_->collapsed();
    fittedCollapsed_ = model_->collapsed();
    const Rect screenArea = ScreenSpace::toUp(QRectF(screen->geometry()));
    Rect from = frame();
    const bool home = home_ && home_->screen == screen->name().toStdString();
    const auto areas = namedAreas(QGuiApplication::screens());
    const auto under = Placement::screenOf(areas, {}, from);
    if (home && (!under || areas[*under].name != home_->screen)) {
        // Back on its screen after a fit elsewhere while it was away: where it was on it.
        from.x = screenArea.x + home_->offset.x;
        from.y = screenArea.y + home_->offset.y;
    }
    const Rect next = Placement::fit(
        {double(fitting.width()), double(fitting.height())}, from, visible, model_->dock(), center_,
        formChanged ? Placement::Anchor::upperLeft : Placement::Anchor::lowerLeft);
    const QRect rounded = ScreenSpace::toDownRounded(next);
    if (rounded != panel_->geometry()) panel_->setGeometry(rounded);
    if (home || !home_)
        home_ = Home{screen->name().toStdString(), next.origin() - screenArea.origin()};
    panel_->updateInputShape();
    center_ = false;
}

void ToolbarPlacement::relayout() {
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = usableArea(screen);
    if (auto s = Placement::scaleFor(model_->collapsed(), model_->natural(), model_->horizontal(),
                                     visible, model_->scale())) {
        model_->setScale(*s);
    }
}

void ToolbarPlacement::adoptNaturalSize(Size natural) {
    QPointer<ToolbarPlacement> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, natural] {
            if (!self || self->model_->natural() == natural) return;
            self->model_->setNatural(natural);
            self->relayout();
        },
        Qt::QueuedConnection);
}

void ToolbarPlacement::dragMoved(QPointF press, QPointF pointer) {
    if (!panel_) return;
    // The start is where the press was, not where the pointer is when the first move arrives:
    // a quick flick can be over by then.
    if (!dragStart_) {
        dragStart_ =
            DragStart{ScreenSpace::toUp(press), frame().origin(), ScreenSpace::toUp(press)};
    }
    dragStart_->pointer = ScreenSpace::toUp(pointer);
    const Point origin = dragStart_->origin + (dragStart_->pointer - dragStart_->mouse);
    const Rect now = frame();
    panel_->move(ScreenSpace::toDownRounded({origin.x, origin.y, now.width, now.height}).topLeft());
    WindowSystem::instance().flush();
}

void ToolbarPlacement::dragFinished() {
    const std::optional<DragStart> drag = std::exchange(dragStart_, std::nullopt);
    if (!panel_ || !drag) return;
    // Dropped: its screen is the one it is on now.
    home_.reset();
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = usableArea(screen);
    model_->setDock(Placement::dropSide(drag->pointer, visible));
    center_ = false;
    refit();
    emit dockChosen(model_->dock(), frame());
}

void ToolbarPlacement::chooseDock(Dock side) {
    TipController::shared().hideNow();
    const bool wasHorizontal = model_->horizontal();
    model_->setDock(side);
    center_ = model_->horizontal() && !wasHorizontal;
    emit dockChosen(model_->dock(), frame());
}

}  // namespace sv
