/*
 * Holds the running program's state and turns commands from keys, toolbar, tray or another process
 * into changes of it. A command that alters the tool, colour, size, draw mode or ink visibility
 * sets its fields, saves settings_ if the change is to be kept, and then calls push(), which hands
 * the state to the overlays, the shortcuts and the toolbar model. Construction loads the settings
 * and binds the actions, and start() then sets up the overlays, toolbar and tray. Settings read
 * from the file arrive through follow(), which updates the same fields without saving.
 */
#include "app/app_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <map>
#include <utility>

#include "app/toolbar_placement.h"
#include "app/tray_icon.h"
#include "platform/shaped_window.h"
#include "platform/window_system.h"
#include "shortcuts/action_table.h"
#include "shortcuts/settings_window.h"
#include "tips/tip_controller.h"
#include "toolbar/screen_space.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {

AppController::AppController() : AppController(Dependencies{}) {}

// Members are built in the order the header declares them, and this list relies on it: settings_
// loads through settingsFile_, and shortcuts_ takes actions_ and model_. The first function given
// to follower_ names its return type so that it hands out settings_ itself; without that the
// lambda would return a copy.
AppController::AppController(Dependencies deps)
    : settingsFile_(std::move(deps.settingsFile)),
      settings_(settingsFile_.load()),
      follower_(
          settingsFile_, [this]() -> const Settings& { return settings_; },
          [this](const Settings& s) { follow(s); }),
      terminate_(std::move(deps.terminate)),
      model_(new ToolbarModel(this)),
      actions_(bindActions()),
      shortcuts_(
          {std::move(deps.hotkeys), std::move(deps.keyLabel), std::move(deps.watchKeyboardLayout)},
          actions_, *model_) {
    shortcuts_.setKeys(settings_.hotkeys);
    shortcuts_.setBindingsOffered(settings_.desktopBindingsOffered);
    if (!terminate_) terminate_ = [] { QCoreApplication::quit(); };
    // Both are passed as functions because the answers change: panel() is null until
    // createToolbar() has run.
    overlays_.setChrome({[this] { return panel(); }, [this] { return shortcuts_.keptClear(); }});
    connect(&overlays_, &OverlaySet::screensChanged, this, [this] {
        if (toolbar_) toolbar_->refit();
    });
    connect(&overlays_, &OverlaySet::lookChanged, this, &AppController::stateChanged);
    connect(&shortcuts_, &ShortcutSession::keysEdited, this, &AppController::setHotkeys);
    connect(&shortcuts_, &ShortcutSession::bindingsOffered, this, [this] {
        settings_.desktopBindingsOffered = true;
        save();
    });
    // The overlays stop keeping the window's frame clear, whatever the window manager does.
    connect(&shortcuts_, &ShortcutSession::windowClosed, &overlays_, &OverlaySet::scheduleRaise);
}

// Defined here, where ToolbarPlacement and TrayIcon are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
AppController::~AppController() = default;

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
    overlays_.chooseLook();
    // Keys first: a shortcut pressed the moment the first window shows must find its grab.
    shortcuts_.start();
    // The overlay set gets the loaded colour and size before it is rebuilt. createToolbar() pushes
    // again once the toolbar exists.
    push();
    overlays_.rebuild();
    createToolbar();
    overlays_.follow();
    createTray();
}

// Runs while the members are still being initialised, before overlays_ and shortcuts_ exist, so
// the handlers may only capture this here and must not be called.
std::vector<Action> AppController::bindActions() {
    // The handlers of the actions that are no tool; a tool's action chooses its tool.
    const std::map<std::string_view, std::function<void()>> handlers{
        {"cursor", [this] { setCursorMode(); }},
        {"undo", [this] { undo(); }},
        {"redo", [this] { redo(); }},
        {"clear", [this] { clear(); }},
        {"sizeUp", [this] { stepSize(+1); }},
        {"sizeDown", [this] { stepSize(-1); }},
        {"toggleDraw", [this] { toggleDraw(); }},
        {"toggleOverlay", [this] { toggleOverlay(); }},
        {"collapse", [this] { collapse(); }},
    };
    std::vector<Action> out;
    for (const ActionSpec& spec : actionTable()) {
        std::function<void()> run;
        // A tool in the table row wins over a handler of the same id. A row with neither gets an
        // empty function, which throws when called, so a new row needs a tool or an entry above.
        if (spec.tool) {
            run = [this, tool = *spec.tool] { selectTool(tool); };
        } else if (const auto it = handlers.find(spec.id); it != handlers.end()) {
            run = it->second;
        }
        // The labels are in the session's language wherever they show: settings, tray, messages.
        out.push_back({std::string(spec.id),
                       QCoreApplication::translate("sv::Actions", spec.label).toStdString(),
                       std::move(run), spec.alwaysLive});
    }
    return out;
}

// ---- commands ----

void AppController::undo() {
    overlays_.undo();
}

void AppController::redo() {
    overlays_.redo();
}

void AppController::clear() {
    overlays_.clear();
}

void AppController::stepSize(int steps) {
    const int last = static_cast<int>(Settings::sizes.size()) - 1;
    // Steps count from the nearest offered size, so a size between two steps works too. With five
    // sizes, last is 4: at index 4, +1 gives 5 and is clamped back to 4.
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
    // Picking a colour while erasing means going back to drawing, so the eraser gives way to the
    // pen; other tools stay.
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

// The tool is left alone, so toggleDraw() later resumes with the same one.
void AppController::setCursorMode() {
    draw_ = false;
    push();
}

void AppController::toggleDraw() {
    draw_ = !draw_;
    if (draw_) showInk();
    push();
}

// draw_ keeps its value while the ink is hidden; push() combines the two for the shortcuts, so
// showing the ink again restores the earlier mode.
void AppController::toggleOverlay() {
    overlays_.setInkVisible(!overlays_.inkVisible());
    push();
}

void AppController::collapse() {
    setCollapsed(!model_->collapsed());
}

// Does not touch draw_: in cursor mode the ink and toolbar come back, but drawing stays off.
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

// Stores the value as given, without the snapping to an offered size that stepSize() does.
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
        // Refit at once instead of waiting for the queued refit that a model change brings,
        // because the frame read next is the one saved and must belong to the new form.
        toolbar_->refit();
        const Rect frame = toolbar_->frame();
        settings_.floatX = frame.x;
        settings_.floatY = frame.y;
    }
    save();
}

void AppController::openSettings() {
    shortcuts_.openWindow();
}

void AppController::showInk() {
    if (!overlays_.inkVisible()) overlays_.setInkVisible(true);
}

// Call this after the fields have their new values; it reads them and saves nothing. The model
// takes the colour as text from settings_ while the overlays take color_, so the two must change
// together.
void AppController::push() {
    overlays_.apply({tool_, color_, size_, draw_, settings_.laserFadeSeconds});
    // With draw_ true but the ink hidden, this passes false.
    shortcuts_.setDrawing(draw_ && overlays_.inkVisible());
    model_->setTool(tool_);
    model_->setDraw(draw_);
    model_->setColorHex(settings_.color);
    model_->setSize(size_);
    model_->setInkVisible(overlays_.inkVisible());
    emit stateChanged();
}

// The global keys are given up before the program is told to end.
void AppController::quit() {
    shortcuts_.unregisterAll();
    terminate_();
}

void AppController::setHotkeys(Settings::HotkeyMap hotkeys) {
    settings_.hotkeys = std::move(hotkeys);
    save();
    shortcuts_.setKeys(settings_.hotkeys);
}

// The follower reads settings_ through the function from the constructor, so change settings_
// before calling this.
void AppController::save() {
    follower_.save();
}

void AppController::follow(const Settings& settings) {
    // The new settings are in place before anything below runs; the old ones serve only to find
    // what changed.
    const Settings was = std::exchange(settings_, settings);
    // Done even before start(), since the constructor has already handed the earlier keys to
    // shortcuts_.
    if (settings_.hotkeys != was.hotkeys) shortcuts_.setKeys(settings_.hotkeys);
    if (!started_) return;  // start() takes the rest from settings_
    if (settings_.color != was.color) color_ = colorFromHex(settings_.color);
    if (settings_.size != was.size) size_ = settings_.size;
    if (toolbar_ && toolbar_->panel()) {
        const Dock dock = dockFromText(settings_.dockSide).value_or(Dock::left);
        const bool moved = settings_.floatX != was.floatX || settings_.floatY != was.floatY;
        // Also moves the panel when the saved position is unchanged but the bar was docked until
        // now: going from left to floating must still bring it to floatX and floatY.
        if (dock == Dock::floating && (moved || model_->dock() != dock)) {
            const Rect frame = toolbar_->frame();
            toolbar_->panel()->move(ScreenSpace::toDownRounded({settings_.floatX, settings_.floatY,
                                                                frame.width, frame.height})
                                        .topLeft());
        }
        // Must come before setDock(), as it compares with the model's old dock. Left to top
        // centres the bar; top to bottom does not.
        if (isHorizontal(dock) && !model_->horizontal()) toolbar_->centreAtNextFit();
        // The palette is read by the view at the model's next change.
        model_->setPalette(settings_.palette);
        model_->setDock(dock);
        model_->setCollapsed(settings_.collapsed);
    }
    push();
}

// An id that is not in the table is ignored; perform() checks first because its caller needs to
// know.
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
    // A command may arrive before the queued start(): the windows must exist to run it.
    start();
    // "show" and "quit" are matched before the table, so an action with either id could not be
    // reached from outside.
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

// ---- toolbar and tray ----

void AppController::createToolbar() {
    model_->setPalette(settings_.palette);
    model_->setDock(dockFromText(settings_.dockSide).value_or(Dock::left));
    model_->setCollapsed(settings_.collapsed);
    // The tip controller is shared and may ask after this object is gone; the QPointer is then
    // null and the answer is left.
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
    ShapedWindows::setShaped(panel, !overlays_.compositing());
    panel->show();
    panel->raise();
    WindowSystem::instance().flush();
    // Queued on the placement, so it runs from the event loop after the panel is shown, and Qt
    // drops it if the placement is destroyed first.
    QMetaObject::invokeMethod(
        toolbar_.get(),
        [this] {
            toolbar_->relayout();
            toolbar_->refit();
        },
        Qt::QueuedConnection);
}

void AppController::connectToolbar(ToolbarRoot* root) {
    // The view's action ids are those of the action table, so a click runs what the key would.
    connect(root, &ToolbarRoot::actionTriggered, this, &AppController::runAction);
    connect(root, &ToolbarRoot::settingsRequested, this, &AppController::openSettings);
    connect(root, &ToolbarRoot::quitRequested, this, &AppController::quit);
    connect(root, &ToolbarRoot::toolChosen, this, &AppController::selectTool);
    connect(root, &ToolbarRoot::colorChosen, this, &AppController::setColor);
    connect(root, &ToolbarRoot::sizeChosen, this, &AppController::choosePenSize);
    connect(root, &ToolbarRoot::tuckRequested, this, &AppController::tuck);
    connect(root, &ToolbarRoot::expandRequested, this, &AppController::expand);
    // Dock choices and drags go to the placement, not to this class; its dockChosen signal then
    // brings the result to saveDock().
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
    // Docking to an edge leaves floatX and floatY as they were, so the last floating position is
    // kept.
    if (dock == Dock::floating) {
        settings_.floatX = frame.x;
        settings_.floatY = frame.y;
    }
    save();
}

void AppController::createTray() {
    tray_ = std::make_unique<TrayIcon>();
    // The menu's entries that are actions run them as the keys would.
    connect(tray_.get(), &TrayIcon::actionTriggered, this, &AppController::runAction);
    connect(tray_.get(), &TrayIcon::showEverythingRequested, this, &AppController::showEverything);
    connect(tray_.get(), &TrayIcon::settingsRequested, this, &AppController::openSettings);
    connect(tray_.get(), &TrayIcon::quitRequested, this, &AppController::quit);
    // The shortcuts start before the tray exists, so they are given it here.
    shortcuts_.setTray(tray_.get());
}

}  // namespace sv
