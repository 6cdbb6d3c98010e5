#include "app/app_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <iostream>

#include "app/toolbar_placement.h"
#include "app/tray_icon.h"
#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "platform/session.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"
#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "tips/tip_controller.h"
#include "toolbar/paint_kit.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {

AppController::AppController() : AppController(Dependencies{}) {}

AppController::AppController(Dependencies deps)
    : settingsFile_(std::move(deps.settingsFile)),
      settings_(settingsFile_.load()),
      hotkeys_(deps.hotkeys ? std::move(deps.hotkeys) : createHotkeyService()),
      bindings_(*hotkeys_),
      terminate_(std::move(deps.terminate)),
      keyLabel_(std::move(deps.keyLabel)),
      model_(new ToolbarModel(this)) {
    if (!keyLabel_) {
        keyLabel_ = [](std::uint32_t keyCode) {
            return WindowSystem::instance().keyLabel(keyCode);
        };
    }
    model_->setShortcuts(shownShortcuts());
    if (!terminate_) terminate_ = [] { QCoreApplication::quit(); };
    // A press is reported from inside the platform's event dispatch; the action runs after it.
    connect(hotkeys_.get(), &HotkeyService::pressed, this, &AppController::fireHotkey,
            Qt::QueuedConnection);
    connect(hotkeys_.get(), &HotkeyService::activeChanged, this, &AppController::showUnavailable,
            Qt::QueuedConnection);
}

AppController::~AppController() {
    unregisterAll();
}

std::vector<OverlayWindow*> AppController::overlays() const {
    std::vector<OverlayWindow*> out;
    for (const auto& o : overlays_)
        out.push_back(o.get());
    return out;
}

ToolbarPanel* AppController::panel() const {
    return toolbar_ ? toolbar_->panel() : nullptr;
}

QSystemTrayIcon* AppController::statusItem() const {
    return tray_ ? tray_->icon() : nullptr;
}

QMenu* AppController::statusMenu() const {
    return tray_ ? tray_->menu() : nullptr;
}

void AppController::start() {
    if (started_) return;
    started_ = true;
    color_ = colorFromHex(settings_.color);
    size_ = settings_.size;
    // Known before the first window shows: without a compositor the windows are shaped.
    compositing_ = WindowSystem::instance().compositingManagerRunning();
    PaintKit::setOuterShadows(compositing_);
    std::cerr << "sketchveil: " << lookLine(compositing_, false) << '\n';
    TipController::shared().setShaped(!compositing_);
    buildActions();
    // Keys first: a shortcut pressed the moment the first window shows must find its grab.
    registerAll();
    rebuildOverlays();
    watchScreens();
    createToolbar();
    QPointer<AppController> watcher(this);
    WindowSystem::instance().watchCompositing([watcher](bool running) {
        if (watcher) watcher->compositingChanged(running);
    });
    // A compositing manager that was starting may have begun to composite since the look was
    // chosen, before anyone listened.
    compositingChanged(WindowSystem::instance().compositingManagerRunning());

    // Another window that comes up may cover ours: restack once after each burst of changes.
    QPointer<AppController> self(this);
    WindowSystem::instance().watchStacking([self] {
        if (self) self->scheduleRaise();
    });
    WindowSystem::instance().watchKeyboardLayout([self] {
        if (self) self->keyboardLayoutChanged();
    });

    tray_ = std::make_unique<TrayIcon>();
    connect(tray_.get(), &TrayIcon::showEverythingRequested, this, &AppController::showEverything);
    connect(tray_.get(), &TrayIcon::toggleInkRequested, this, &AppController::toggleOverlay);
    connect(tray_.get(), &TrayIcon::toggleDrawRequested, this, &AppController::toggleDraw);
    connect(tray_.get(), &TrayIcon::clearRequested, this, &AppController::clear);
    connect(tray_.get(), &TrayIcon::settingsRequested, this, &AppController::openSettings);
    connect(tray_.get(), &TrayIcon::quitRequested, this, &AppController::quit);
    showUnavailable();
}

void AppController::buildActions() {
    auto select = [this](Tool t) { return [this, t] { selectTool(t); }; };
    // The labels are in the session's language wherever they show: settings, tray, messages.
    auto label = [](const char* english) {
        return QCoreApplication::translate("sv::Actions", english).toStdString();
    };
    actions_ = {
        {"cursor", label(QT_TRANSLATE_NOOP("sv::Actions", "Cursor (click through)")),
         [this] { setCursorMode(); }},
        {"pen", label(QT_TRANSLATE_NOOP("sv::Actions", "Pen")), select(Tool::pen)},
        {"highlighter", label(QT_TRANSLATE_NOOP("sv::Actions", "Highlighter")),
         select(Tool::highlighter)},
        {"eraser", label(QT_TRANSLATE_NOOP("sv::Actions", "Eraser (whole stroke)")),
         select(Tool::eraser)},
        {"rubout", label(QT_TRANSLATE_NOOP("sv::Actions", "Rub out (part of stroke)")),
         select(Tool::rubout)},
        {"line", label(QT_TRANSLATE_NOOP("sv::Actions", "Line")), select(Tool::line)},
        {"box", label(QT_TRANSLATE_NOOP("sv::Actions", "Box")), select(Tool::box)},
        {"oval", label(QT_TRANSLATE_NOOP("sv::Actions", "Oval")), select(Tool::oval)},
        {"arrow", label(QT_TRANSLATE_NOOP("sv::Actions", "Arrow")), select(Tool::arrow)},
        {"undo", label(QT_TRANSLATE_NOOP("sv::Actions", "Undo")), [this] { undo(); }},
        {"redo", label(QT_TRANSLATE_NOOP("sv::Actions", "Redo")), [this] { redo(); }},
        {"clear", label(QT_TRANSLATE_NOOP("sv::Actions", "Clear all")), [this] { clear(); }},
        {"sizeUp", label(QT_TRANSLATE_NOOP("sv::Actions", "Bigger pen size")),
         [this] { stepSize(+1); }},
        {"sizeDown", label(QT_TRANSLATE_NOOP("sv::Actions", "Smaller pen size")),
         [this] { stepSize(-1); }},
        {"toggleDraw", label(QT_TRANSLATE_NOOP("sv::Actions", "Switch between draw and cursor")),
         [this] { toggleDraw(); }},
        {"toggleOverlay", label(QT_TRANSLATE_NOOP("sv::Actions", "Show / hide ink")),
         [this] { toggleOverlay(); }},
        {"collapse", label(QT_TRANSLATE_NOOP("sv::Actions", "Tuck / expand toolbar")),
         [this] { collapse(); }},
    };
}

// ---- commands ----

void AppController::undo() {
    for (const auto& o : overlays_)
        o->canvas()->undo();
}

void AppController::redo() {
    for (const auto& o : overlays_)
        o->canvas()->redo();
}

void AppController::clear() {
    for (const auto& o : overlays_)
        o->canvas()->clear();
}

void AppController::stepSize(int steps) {
    const int last = static_cast<int>(Settings::sizes.size()) - 1;
    const int index =
        std::clamp(static_cast<int>(Settings::nearestSizeStep(size_)) + steps, 0, last);
    size_ = Settings::sizes[static_cast<std::size_t>(index)];
    settings_.size = size_;
    save();
    push();
}

void AppController::setColor(const std::string& hex) {
    settings_.color = hex;
    save();
    color_ = colorFromHex(hex);
    if (isErasing(tool_)) tool_ = Tool::pen;
    draw_ = true;
    showInk();
    push();
}

void AppController::selectTool(Tool t) {
    tool_ = t;
    draw_ = true;
    showInk();
    push();
}

void AppController::setCursorMode() {
    draw_ = false;
    push();
}

void AppController::toggleDraw() {
    draw_ = !draw_;
    if (draw_) showInk();
    push();
}

void AppController::toggleOverlay() {
    setInkVisible(!inkVisible_);
    push();
}

void AppController::collapse() {
    setCollapsed(!model_->collapsed());
}

void AppController::showEverything() {
    showInk();
    setCollapsed(false);
    if (ToolbarPanel* panel = this->panel()) {
        panel->show();
        panel->raise();
        WindowSystem::instance().flush();
    }
    push();
}

void AppController::choosePenSize(double value) {
    size_ = value;
    settings_.size = value;
    save();
    push();
}

void AppController::tuck() {
    setCollapsed(true);
}

void AppController::expand() {
    setCollapsed(false);
}

void AppController::setCollapsed(bool collapsed) {
    TipController::shared().hideNow();
    model_->setCollapsed(collapsed);
    settings_.collapsed = collapsed;
    // A floating toolbar comes back after a restart where its new form is now.
    if (toolbar_ && toolbar_->panel() && model_->dock() == Dock::floating) {
        toolbar_->refit();
        const Rect frame = toolbar_->frame();
        settings_.floatX = frame.x;
        settings_.floatY = frame.y;
    }
    save();
}

void AppController::openSettings() {
    if (settingsWindow_) {
        settingsWindow_->present();
        return;
    }
    // Known before the keys are released: a key that no keyboard gives is only seen while held.
    const auto reasons = bindings_.reasons();
    // No global shortcut may fire while the user presses combinations into a recorder.
    unregisterAll();
    settingsWindow_ = std::make_unique<SettingsWindow>(actions_, settings_.hotkeys);
    settingsWindow_->view()->setKeyLabel(keyLabel_);
    settingsWindow_->view()->showUnavailable(reasons);
    QPointer<AppController> self(this);
    settingsWindow_->view()->onSave = [self](const Settings::HotkeyMap& draft) {
        if (!self) return;
        self->setHotkeys(draft);
        if (self->settingsWindow_) self->settingsWindow_->close();
    };
    settingsWindow_->view()->onCancel = [self] {
        if (self && self->settingsWindow_) self->settingsWindow_->close();
    };
    // Every way of closing ends here: forget the window, register from the settings as they are.
    // The window is inside its close event then: it goes once that is over.
    connect(settingsWindow_.get(), &SettingsWindow::closed, this, [this] {
        settingsWindow_.release()->deleteLater();
        registerAll();
        // The overlays stop keeping its frame's area clear, whatever the window manager does.
        scheduleRaise();
    });
    showDesktopTriggers();
    showDesktopBindings();
    settingsWindow_->present();
}

void AppController::showDesktopTriggers() {
    if (!settingsWindow_ || !hotkeys_->desktopOwnsTriggers()) return;
    std::function<void()> configure;
    if (hotkeys_->canConfigureTriggers()) configure = [this] { hotkeys_->configureTriggers(); };
    settingsWindow_->view()->showDesktopTriggers(hotkeys_->desktopTriggers(), configure);
}

void AppController::showInk() {
    if (!inkVisible_) setInkVisible(true);
}

void AppController::setInkVisible(bool visible) {
    inkVisible_ = visible;
    for (const auto& o : overlays_) {
        if (visible) {
            o->orderFront();
        } else {
            o->orderOut();
        }
    }
    if (visible) raiseChrome();
}

void AppController::push() {
    for (const auto& o : overlays_) {
        CanvasView* c = o->canvas();
        c->setTool(tool_);
        c->setColor(color_);
        c->setPenSize(size_);
        o->setClickThrough(!draw_);
        c->refreshCursor();
    }
    model_->setTool(tool_);
    model_->setDraw(draw_);
    model_->setColorHex(settings_.color);
    model_->setSize(size_);
    model_->setInkVisible(inkVisible_);
    emit stateChanged();
}

void AppController::quit() {
    unregisterAll();
    terminate_();
}

std::string AppController::tip(const std::string& label, const std::string& id) const {
    return model_->tip(label, id);
}

void AppController::setHotkeys(Settings::HotkeyMap hotkeys) {
    settings_.hotkeys = std::move(hotkeys);
    save();
    model_->setShortcuts(shownShortcuts());
    if (started_ && !settingsWindow_) registerAll();
}

Settings::HotkeyMap AppController::shownShortcuts() const {
    Settings::HotkeyMap shown;
    for (const auto& [id, text] : settings_.hotkeys)
        shown[id] = Hotkey::shown(text, keyLabel_);
    return shown;
}

void AppController::keyboardLayoutChanged() {
    model_->setShortcuts(shownShortcuts());
    if (settingsWindow_) settingsWindow_->view()->setKeyLabel(keyLabel_);
}

void AppController::save() {
    settingsFile_.save(settings_);
}

// ---- screens ----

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
    runOnceAfterThisEvent(screensChangePending_, &AppController::screensChanged);
}

void AppController::runOnceAfterThisEvent(bool& pending, void (AppController::*step)()) {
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

void AppController::screensChanged() {
    rebuildOverlays();
    if (toolbar_) toolbar_->refit();
}

void AppController::rebuildOverlays() {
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
        QPointer<AppController> self(this);
        o->canvas()->onInteraction = [self] {
            if (self) self->raiseChrome();
        };
        o->setClickThrough(!draw_);
        o->setShaped(!compositing_);
        if (inkVisible_) o->orderFront();
        overlays_.push_back(std::move(o));
    }
    push();
    raiseChrome();
}

// ---- hot keys ----

void AppController::registerAll() {
    bindings_.registerAll(actions_, settings_.hotkeys);
    showUnavailable();
}

void AppController::showUnavailable() {
    showDesktopTriggers();
    showDesktopBindings();
    if (tray_) tray_->showUnavailable(bindings_.unavailable());
    // The toolbar's tips too: without a tray host they are all the user sees.
    if (auto ids = bindings_.unavailableIds(); ids != model_->unavailable()) {
        model_->setUnavailable(std::move(ids));
    }
    // Each problem once, not again at every registration that finds it still there.
    std::set<std::string> lines;
    for (std::string& line : bindings_.problems()) {
        if (!reportedShortcutProblems_.contains(line)) std::cerr << "sketchveil: " << line << '\n';
        lines.insert(std::move(line));
    }
    reportedShortcutProblems_ = std::move(lines);
}

void AppController::unregisterAll() {
    bindings_.unregisterAll();
}

void AppController::fireHotkey(std::uint32_t number) {
    // A copy: an action may change the bindings.
    if (const std::string* id = bindings_.actionFor(number)) runAction(std::string(*id));
}

void AppController::runAction(const std::string& id) {
    for (const Action& a : actions_) {
        if (a.id == id) {
            a.run();
            return;
        }
    }
}

// ---- commands from outside ----

bool AppController::perform(const std::string& id) {
    // A command may arrive before the queued start(): the table must exist to run it.
    start();
    if (id == "show") {
        showEverything();
        return true;
    }
    if (id == "quit") {
        quit();
        return true;
    }
    const bool known =
        std::any_of(actions_.begin(), actions_.end(), [&](const Action& a) { return a.id == id; });
    if (known) runAction(id);
    return known;
}

void AppController::showDesktopBindings() {
    // Only X key grabs in a Wayland session: they go deaf while a native window has the focus.
    if (!waylandSessionVariable() || hotkeys_->desktopOwnsTriggers()) return;
    if (tray_)
        //: A line of the tray icon's tooltip. "Shortcuts…" is the tray menu's entry of that name.
        tray_->setNote(tr("Shortcuts work only while an X window has the focus: Shortcuts… shows "
                          "how to let the desktop run them")
                           .toStdString());
    if (!settingsWindow_ || settingsWindow_->view()->findChild<DesktopBindingsSection*>(
                                QString(), Qt::FindDirectChildrenOnly))
        return;
    QPointer<AppController> self(this);
    auto bindings = [self] {
        std::vector<desktop::Binding> out;
        if (!self) return out;
        for (const Action& a : self->actions_) {
            const auto it = self->settings_.hotkeys.find(a.id);
            out.push_back({a.id, a.label, it == self->settings_.hotkeys.end() ? "" : it->second});
        }
        return out;
    };
    settingsWindow_->view()->addSection(new DesktopBindingsSection(
        DesktopBindingsSection::currentDesktop(), bindings, DesktopBindingsSection::programName()));
}

// ---- stacking ----

void AppController::scheduleRaise() {
    runOnceAfterThisEvent(raisePending_, &AppController::raiseChrome);
}

void AppController::raiseChrome() {
    std::vector<QWidget*> order;
    for (const auto& o : overlays_) {
        if (o->isVisible()) order.push_back(o.get());
    }
    if (ToolbarPanel* panel = this->panel()) {
        if (!panel->isVisible()) panel->show();
        order.push_back(panel);
    }
    if (TipView* tip = TipController::shared().panel(); tip && tip->isVisible())
        order.push_back(tip);
    QRect settingsFrame;
    if (settingsWindow_ && settingsWindow_->isVisible()) {
        order.push_back(settingsWindow_.get());
        settingsFrame = settingsWindow_->frameGeometry();
    }
    // Seen through the ink too, where a compositor paints the overlays above it regardless.
    // Clicks there reach the window where the window manager keeps the ink above it
    // (metacity keeps its windows below every override-redirect one).
    for (const auto& o : overlays_) {
        const QRect hole = settingsFrame.translated(-o->geometry().topLeft());
        o->canvas()->setHole(hole);
        WindowSystem::instance().setInputHole(o.get(), hole);
    }
    // An open menu (the tray's) stays above everything while it is up.
    if (QWidget* popup = QApplication::activePopupWidget()) order.push_back(popup);
    WindowSystem::instance().keepOnTop(order);
}

// ---- toolbar ----

// A status line like those of the hot-key services: English in every language, since logs and
// scripts read it.
std::string AppController::lookLine(bool compositing, bool changed) {
    if (compositing)
        return std::string(changed ? "a compositing manager started"
                                   : "a compositing manager runs") +
               ": translucent ink";
    return std::string(changed ? "the compositing manager stopped"
                               : "no compositing manager runs") +
           ": the overlays show only the ink, the highlighter is striped";
}

void AppController::compositingChanged(bool running) {
    if (running == compositing_) return;
    compositing_ = running;
    std::cerr << "sketchveil: " << lookLine(running, true) << '\n';
    PaintKit::setOuterShadows(running);
    for (auto& o : overlays_)
        o->setShaped(!running);
    if (ToolbarPanel* panel = toolbar_ ? toolbar_->panel() : nullptr) {
        ShapedWindows::setShaped(panel, !running);
        panel->root()->update();
    }
    TipController::shared().setShaped(!running);
    raiseChrome();
    emit stateChanged();
}

void AppController::createToolbar() {
    model_->setPalette(settings_.palette);
    model_->setDock(dockFromText(settings_.dockSide).value_or(Dock::left));
    model_->setCollapsed(settings_.collapsed);
    TipController::shared().setDockSource([self = QPointer<AppController>(this)] {
        return self ? self->model_->dock() : Dock::left;
    });
    toolbar_ = std::make_unique<ToolbarPlacement>(model_);
    // A bar that starts at the top or bottom is centred by its first fit.
    if (model_->horizontal()) toolbar_->centreAtNextFit();
    auto* root = new ToolbarRoot(model_);
    toolbar_->createPanel(root, {settings_.floatX, settings_.floatY});
    connectToolbar(root);
    connect(toolbar_.get(), &ToolbarPlacement::dockChosen, this, &AppController::saveDock);
    // Every model change fits the panel again, once the new value is in place.
    connect(model_, &ToolbarModel::willChange, this, [this] {
        QMetaObject::invokeMethod(toolbar_.get(), &ToolbarPlacement::refit, Qt::QueuedConnection);
    });
    push();
    ToolbarPanel* panel = toolbar_->panel();
    ShapedWindows::setShaped(panel, !compositing_);
    panel->show();
    panel->raise();
    WindowSystem::instance().flush();
    QMetaObject::invokeMethod(
        toolbar_.get(),
        [this] {
            toolbar_->relayout();
            toolbar_->refit();
        },
        Qt::QueuedConnection);
}

void AppController::connectToolbar(ToolbarRoot* root) {
    // The view's action ids are those of the hot-key actions, so a click runs what the key would.
    connect(root, &ToolbarRoot::actionTriggered, this, &AppController::runAction);
    connect(root, &ToolbarRoot::settingsRequested, this, &AppController::openSettings);
    connect(root, &ToolbarRoot::quitRequested, this, &AppController::quit);
    connect(root, &ToolbarRoot::toolChosen, this, &AppController::selectTool);
    connect(root, &ToolbarRoot::colorChosen, this, &AppController::setColor);
    connect(root, &ToolbarRoot::sizeChosen, this, &AppController::choosePenSize);
    connect(root, &ToolbarRoot::tuckRequested, this, &AppController::tuck);
    connect(root, &ToolbarRoot::expandRequested, this, &AppController::expand);
    ToolbarPlacement* placement = toolbar_.get();
    connect(root, &ToolbarRoot::dockChosen, placement, &ToolbarPlacement::chooseDock);
    connect(root, &ToolbarRoot::dragMoved, placement, &ToolbarPlacement::dragMoved);
    connect(root, &ToolbarRoot::dragFinished, placement, &ToolbarPlacement::dragFinished);
    connect(root, &ToolbarRoot::naturalSizeMeasured, placement,
            &ToolbarPlacement::adoptNaturalSize);
    // The view measured itself in its constructor, before anyone listened.
    root->reportMeasuredSize();
}

void AppController::saveDock(Dock dock, Rect frame) {
    settings_.dockSide = std::string(rawValue(dock));
    if (dock == Dock::floating) {
        settings_.floatX = frame.x;
        settings_.floatY = frame.y;
    }
    save();
}

}  // namespace sv
