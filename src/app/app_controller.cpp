#include "app/app_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "platform/screen_registry.h"
#include "platform/window_system.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "tips/tip_controller.h"
#include "toolbar/paint_kit.h"
#include "toolbar/placement.h"
#include "toolbar/screen_space.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {

namespace {

constexpr int raiseIntervalMs = 500;

}  // namespace

AppController::AppController() : AppController(Dependencies{}) {}

AppController::AppController(Dependencies deps)
    : settingsFile_(std::move(deps.settingsFile)),
      hotkeys_(std::move(deps.hotkeys)),
      terminate_(std::move(deps.terminate)),
      model_(new ToolbarModel(this)) {
    settings = settingsFile_.load();
    if (!hotkeys_) hotkeys_ = createHotkeyService();
    if (!terminate_) terminate_ = [] { QCoreApplication::quit(); };
    // A press is reported from inside the platform's event dispatch; the action runs after it.
    connect(hotkeys_.get(), &HotkeyService::pressed, this, &AppController::fireHotkey,
            Qt::QueuedConnection);
}

AppController::~AppController() {
    unregisterAll();
    for (OverlayWindow* o : overlays_)
        delete o;
    delete panel_;
    delete settingsWindow_;
    delete statusItem_;
    delete statusMenu_;
}

void AppController::start() {
    if (started_) return;
    started_ = true;
    color = colorFromHex(settings.color);
    size = settings.size;
    buildActions();
    rebuildOverlays();
    watchScreens();

    model_->setPalette(settings.palette);
    model_->setDock(dockFromText(settings.dockSide).value_or(Dock::left));
    model_->setCollapsed(settings.collapsed);
    // A bar that starts at the top or bottom is centred by its first fit.
    center_ = model_->horizontal();
    TipController::shared().setDockSource([self = QPointer<AppController>(this)] {
        return self ? self->model_->dock() : Dock::left;
    });
    createPanel();
    // Every model change fits the panel again, once the new value is in place.
    connect(model_, &ToolbarModel::willChange, this, [this] {
        QMetaObject::invokeMethod(this, &AppController::refit, Qt::QueuedConnection);
    });
    push();
    panel_->show();
    panel_->raise();
    WindowSystem::instance().flush();
    QMetaObject::invokeMethod(
        this,
        [this] {
            relayout();
            refit();
        },
        Qt::QueuedConnection);

    if (!WindowSystem::instance().compositingManagerRunning()) {
        std::cerr << "sketchveil: no compositing manager is running; translucent ink needs one "
                     "(for example picom), so the overlays may show black\n";
    }

    raiseTimer_.setInterval(raiseIntervalMs);
    connect(&raiseTimer_, &QTimer::timeout, this, &AppController::raiseChrome);
    raiseTimer_.start();

    buildStatusItem();
    registerAll();
}

void AppController::buildActions() {
    auto select = [this](Tool t) { return [this, t] { selectTool(t); }; };
    actions_ = {
        {"cursor", "Cursor (click through)", [this] { setCursorMode(); }},
        {"pen", "Pen", select(Tool::pen)},
        {"highlighter", "Highlighter", select(Tool::highlighter)},
        {"eraser", "Eraser (whole stroke)", select(Tool::eraser)},
        {"rubout", "Rub out (part of stroke)", select(Tool::rubout)},
        {"line", "Line", select(Tool::line)},
        {"box", "Box", select(Tool::box)},
        {"oval", "Oval", select(Tool::oval)},
        {"arrow", "Arrow", select(Tool::arrow)},
        {"undo", "Undo", [this] { undo(); }},
        {"redo", "Redo", [this] { redo(); }},
        {"clear", "Clear all", [this] { clear(); }},
        {"sizeUp", "Bigger pen size", [this] { stepSize(+1); }},
        {"sizeDown", "Smaller pen size", [this] { stepSize(-1); }},
        {"toggleDraw", "Switch between draw and cursor", [this] { toggleDraw(); }},
        {"toggleOverlay", "Show / hide ink", [this] { toggleOverlay(); }},
        {"collapse", "Tuck / expand toolbar", [this] { collapse(); }},
    };
}

// ---- commands
// ------------------------------------------------------------------------------------

void AppController::undo() {
    for (OverlayWindow* o : overlays_)
        o->canvas()->undo();
}

void AppController::redo() {
    for (OverlayWindow* o : overlays_)
        o->canvas()->redo();
}

void AppController::clear() {
    for (OverlayWindow* o : overlays_)
        o->canvas()->clear();
}

void AppController::stepSize(int steps) {
    const int last = static_cast<int>(Settings::sizes.size()) - 1;
    const int index =
        std::clamp(static_cast<int>(Settings::nearestSizeStep(size)) + steps, 0, last);
    size = Settings::sizes[static_cast<std::size_t>(index)];
    settings.size = size;
    save();
    push();
}

void AppController::setColor(const std::string& hex) {
    settings.color = hex;
    save();
    color = colorFromHex(hex);
    if (isErasing(tool)) tool = Tool::pen;
    draw = true;
    showInk();
    push();
}

void AppController::selectTool(Tool t) {
    tool = t;
    draw = true;
    showInk();
    push();
}

void AppController::setCursorMode() {
    draw = false;
    push();
}

void AppController::toggleDraw() {
    draw = !draw;
    if (draw) showInk();
    push();
}

void AppController::toggleOverlay() {
    setInkVisible(!inkVisible);
    push();
}

void AppController::collapse() {
    TipController::shared().hideNow();
    const bool collapsed = !model_->collapsed();
    model_->setCollapsed(collapsed);
    settings.collapsed = collapsed;
    save();
}

void AppController::showEverything() {
    showInk();
    TipController::shared().hideNow();
    model_->setCollapsed(false);
    settings.collapsed = false;
    save();
    if (panel_) {
        panel_->show();
        panel_->raise();
        WindowSystem::instance().flush();
    }
    push();
}

void AppController::choosePenSize(double value) {
    size = value;
    settings.size = value;
    save();
    push();
}

void AppController::tuck() {
    TipController::shared().hideNow();
    model_->setCollapsed(true);
    settings.collapsed = true;
    save();
}

void AppController::expand() {
    TipController::shared().hideNow();
    model_->setCollapsed(false);
    settings.collapsed = false;
    save();
}

void AppController::openSettings() {
    if (settingsWindow_) {
        settingsWindow_->present();
        return;
    }
    // No global shortcut may fire while the user presses combinations into a recorder.
    unregisterAll();
    settingsWindow_ = new SettingsWindow(actions_, settings.hotkeys);
    QPointer<AppController> self(this);
    settingsWindow_->view()->onSave = [self](const Settings::HotkeyMap& draft) {
        if (!self) return;
        self->settings.hotkeys = draft;
        self->save();
        if (self->settingsWindow_) self->settingsWindow_->close();
    };
    settingsWindow_->view()->onCancel = [self] {
        if (self && self->settingsWindow_) self->settingsWindow_->close();
    };
    // Every way of closing ends here: forget the window, register from the settings as they are.
    connect(settingsWindow_, &SettingsWindow::closed, this, [this] {
        settingsWindow_ = nullptr;
        registerAll();
    });
    settingsWindow_->present();
}

void AppController::showInk() {
    if (!inkVisible) setInkVisible(true);
}

void AppController::setInkVisible(bool visible) {
    inkVisible = visible;
    for (OverlayWindow* o : overlays_) {
        if (visible) {
            o->orderFront();
        } else {
            o->orderOut();
        }
    }
    if (visible) raiseChrome();
}

void AppController::push() {
    for (OverlayWindow* o : overlays_) {
        CanvasView* c = o->canvas();
        c->setTool(tool);
        c->setColor(color);
        c->setPenSize(size);
        o->setClickThrough(!draw);
        c->refreshCursor();
    }
    model_->setTool(tool);
    model_->setDraw(draw);
    model_->setColorHex(settings.color);
    model_->setSize(size);
    model_->setInkVisible(inkVisible);
}

void AppController::quit() {
    unregisterAll();
    terminate_();
}

std::string AppController::tip(const std::string& label, const std::string& id) const {
    const auto it = settings.hotkeys.find(id);
    if (it == settings.hotkeys.end() || it->second.empty()) return label;
    return label + "  (" + it->second + ")";
}

void AppController::save() {
    settingsFile_.save(settings);
}

// ---- screens
// -------------------------------------------------------------------------------------

void AppController::watchScreens() {
    auto watch = [this](QScreen* s) {
        connect(s, &QScreen::geometryChanged, this, &AppController::scheduleScreensChanged);
        connect(s, &QScreen::availableGeometryChanged, this,
                &AppController::scheduleScreensChanged);
    };
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* s) {
        watch(s);
        scheduleScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &AppController::scheduleScreensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this,
            &AppController::scheduleScreensChanged);
}

// Screen changes arrive in bursts (a monitor added fires several signals); one rebuild follows.
void AppController::scheduleScreensChanged() {
    if (screensChangePending_) return;
    screensChangePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            screensChangePending_ = false;
            screensChanged();
        },
        Qt::QueuedConnection);
}

void AppController::screensChanged() {
    rebuildOverlays();
    refit();
}

void AppController::rebuildOverlays() {
    const QList<QScreen*> screens = QGuiApplication::screens();

    // Drop the overlays whose screen is gone, with their ink.
    std::vector<OverlayWindow*> kept;
    for (OverlayWindow* o : overlays_) {
        if (std::any_of(screens.begin(), screens.end(),
                        [&](const QScreen* s) { return o->belongsTo(s); })) {
            kept.push_back(o);
        } else {
            o->orderOut();
            o->deleteLater();
        }
    }
    overlays_ = std::move(kept);

    for (QScreen* s : screens) {
        auto it = std::find_if(overlays_.begin(), overlays_.end(),
                               [&](const OverlayWindow* o) { return o->belongsTo(s); });
        if (it != overlays_.end()) {
            (*it)->setFrame(s->geometry());
            continue;
        }
        auto* o = new OverlayWindow(s);
        QPointer<AppController> self(this);
        o->canvas()->onInteraction = [self] {
            if (self) self->raiseChrome();
        };
        o->setClickThrough(!draw);
        overlays_.push_back(o);
        if (inkVisible) o->orderFront();
    }
    push();
    raiseChrome();
}

// ---- hot keys
// ------------------------------------------------------------------------------------

void AppController::registerAll() {
    unregisterAll();
    failedHotkeys_.clear();
    std::uint32_t next = 1;
    for (const Action& a : actions_) {
        const auto it = settings.hotkeys.find(a.id);
        if (it == settings.hotkeys.end() || it->second.empty()) continue;
        const auto hotkey = Hotkey::parse(it->second);
        const auto handle = hotkey ? hotkeys_->registerHotkey(*hotkey, next) : std::nullopt;
        if (!handle) {
            failedHotkeys_.push_back(a.label);
            continue;
        }
        hotKeyRefs_.push_back(*handle);
        idToAction_[next] = a.id;
        ++next;
    }
    if (statusItem_) {
        std::string tip = "Sketchveil";
        if (!failedHotkeys_.empty()) {
            tip = "Sketchveil: shortcut unavailable: ";
            for (std::size_t i = 0; i < failedHotkeys_.size(); ++i)
                tip += (i ? ", " : "") + failedHotkeys_[i];
        }
        statusItem_->setToolTip(QString::fromStdString(tip));
    }
}

void AppController::unregisterAll() {
    for (HotkeyService::Handle h : hotKeyRefs_)
        hotkeys_->unregisterHotkey(h);
    hotKeyRefs_.clear();
    idToAction_.clear();
}

void AppController::fireHotkey(std::uint32_t number) {
    const auto it = idToAction_.find(number);
    if (it == idToAction_.end()) return;
    const std::string id = it->second;
    for (const Action& a : actions_) {
        if (a.id == id) {
            a.run();
            return;
        }
    }
}

// ---- stacking
// ------------------------------------------------------------------------------------

void AppController::raiseChrome() {
    std::vector<QWidget*> order;
    for (OverlayWindow* o : overlays_) {
        if (o->isVisible()) order.push_back(o);
    }
    if (panel_) {
        if (!panel_->isVisible()) panel_->show();
        order.push_back(panel_);
    }
    if (TipView* tip = TipController::shared().panel(); tip && tip->isVisible())
        order.push_back(tip);
    if (settingsWindow_ && settingsWindow_->isVisible()) order.push_back(settingsWindow_);
    // An open menu (the tray's) stays above everything while it is up.
    if (QWidget* popup = QApplication::activePopupWidget()) order.push_back(popup);
    WindowSystem::instance().keepOnTop(order);
}

// ---- status menu
// ---------------------------------------------------------------------------------

namespace {

QIcon statusIcon() {
    QPixmap menuIcon(QStringLiteral(":/MenuIcon.png"));
    if (!menuIcon.isNull()) {
        // 36 pixels shown at 18 points: sharp on a 2x panel.
        menuIcon.setDevicePixelRatio(menuIcon.width() / 18.0);
        return QIcon(menuIcon);
    }
    // The pencil, should the image be missing.
    QPixmap pencil(36, 36);
    pencil.fill(Qt::transparent);
    pencil.setDevicePixelRatio(2);
    QPainter p(&pencil);
    p.drawImage(QRectF(0, 0, 18, 18), PaintKit::icon(QStringLiteral("pencil"), Qt::white, 18, 2));
    return QIcon(pencil);
}

}  // namespace

void AppController::buildStatusItem() {
    if (statusItem_) return;
    statusItem_ = new QSystemTrayIcon(statusIcon());
    statusItem_->setToolTip(QStringLiteral("Sketchveil"));
    statusMenu_ = new QMenu();
    auto add = [this](const char* title, void (AppController::*handler)()) {
        QAction* a = statusMenu_->addAction(QString::fromUtf8(title));
        connect(a, &QAction::triggered, this, handler);
    };
    add("Show toolbar and ink", &AppController::showEverything);
    add("Hide / show ink", &AppController::menuToggleInk);
    add("Draw / cursor", &AppController::menuToggleDraw);
    add("Clear", &AppController::menuClear);
    statusMenu_->addSeparator();
    add("Shortcuts\u2026", &AppController::menuSettings);
    add("Quit Sketchveil", &AppController::menuQuit);
    statusItem_->setContextMenu(statusMenu_);
    // A plain click opens the menu too, not only the context click.
    connect(statusItem_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) statusMenu_->popup(QCursor::pos());
            });
    statusItem_->show();
}

// ---- toolbar placement
// ---------------------------------------------------------------------------

void AppController::createPanel() {
    auto* root = new ToolbarRoot(model_, this);
    panel_ = new ToolbarPanel(root);
    panel_->setGeometry(ScreenSpace::toDownRounded({settings.floatX, settings.floatY, 100, 100}));
}

Rect AppController::panelFrame() const {
    return ScreenSpace::toUp(QRectF(panel_->geometry()));
}

QScreen* AppController::currentScreen() const {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (panel_) {
        // From the panel's own geometry: the window's screen can lag behind a move.
        const QRect g = panel_->geometry();
        for (QScreen* s : screens) {
            if (s->geometry().contains(g.center())) return s;
        }
        QScreen* best = nullptr;
        long long bestArea = 0;
        for (QScreen* s : screens) {
            const QRect overlap = s->geometry().intersected(g);
            const long long area = overlap.isEmpty() ? 0 : 1LL * overlap.width() * overlap.height();
            if (area > bestArea) {
                best = s;
                bestArea = area;
            }
        }
        if (best) return best;
    }
    if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) return s;
    if (QScreen* s = QGuiApplication::primaryScreen()) return s;
    return screens.isEmpty() ? nullptr : screens.first();
}

void AppController::refit() {
    if (!panel_) return;
    // The scale follows the screen the toolbar is on now (it may have been dragged to a smaller
    // one, or the screens changed); unchanged scales are left alone.
    relayout();
    const QSize fitting = panel_->root()->fittingSize();
    if (fitting.width() <= 0) return;
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = ScreenSpace::toUp(QRectF(screen->availableGeometry()));
    const Rect next = Placement::fit({double(fitting.width()), double(fitting.height())},
                                     panelFrame(), visible, model_->dock(), center_);
    const QRect frame = ScreenSpace::toDownRounded(next);
    if (frame != panel_->geometry()) panel_->setGeometry(frame);
    panel_->updateInputShape();
    center_ = false;
}

void AppController::relayout() {
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = ScreenSpace::toUp(QRectF(screen->availableGeometry()));
    if (auto s = Placement::scaleFor(model_->collapsed(), model_->natural(), model_->horizontal(),
                                     visible, model_->scale())) {
        model_->setScale(*s);
    }
}

void AppController::reportNaturalSize(Size natural) {
    QPointer<AppController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, natural] {
            if (!self || self->model_->natural() == natural) return;
            self->model_->setNatural(natural);
            self->relayout();
        },
        Qt::QueuedConnection);
}

void AppController::dragChanged(QPointF press, QPointF pointer) {
    if (!panel_) return;
    // The start is where the press was, not where the pointer is when the first move arrives:
    // a quick flick can be over by then.
    if (!dragStart_) dragStart_ = DragStart{ScreenSpace::toUp(press), panelFrame().origin()};
    const Point origin = dragStart_->origin + (ScreenSpace::toUp(pointer) - dragStart_->mouse);
    const Rect frame = panelFrame();
    panel_->move(
        ScreenSpace::toDownRounded({origin.x, origin.y, frame.width, frame.height}).topLeft());
    WindowSystem::instance().flush();
}

void AppController::dragEnded() {
    dragStart_.reset();
    if (!panel_) return;
    QScreen* screen = currentScreen();
    if (!screen) return;
    const Rect visible = ScreenSpace::toUp(QRectF(screen->availableGeometry()));
    model_->setDock(Placement::dropSide(panelFrame(), visible));
    center_ = false;
    refit();
    saveDock();
}

void AppController::saveDock() {
    settings.dockSide = std::string(rawValue(model_->dock()));
    if (model_->dock() == Dock::floating && panel_) {
        const Rect frame = panelFrame();
        settings.floatX = frame.x;
        settings.floatY = frame.y;
    }
    save();
}

void AppController::chooseDock(Dock side) {
    TipController::shared().hideNow();
    const bool wasHorizontal = model_->horizontal();
    model_->setDock(side);
    center_ = model_->horizontal() && !wasHorizontal;
    saveDock();
}

}  // namespace sv
