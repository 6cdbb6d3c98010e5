#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shortcut_bindings.h"
#include "ink/color.h"
#include "ink/tool.h"
#include "platform/hotkey_service.h"
#include "shortcuts/action.h"
#include "shortcuts/settings.h"
#include "toolbar/toolbar_model.h"

class QMenu;
class QSystemTrayIcon;

namespace sv {

class OverlayWindow;
class SettingsWindow;
class ToolbarPanel;
class ToolbarPlacement;
class ToolbarRoot;
class TrayIcon;

// Keeps the interactive program's state and carries out every command: the tool, colour, size,
// draw mode and ink visibility, the overlays (one per screen) and the global shortcuts (which
// key runs which action is kept by its ShortcutBindings).
// Constructed before the event loop (which loads the settings), started once the loop runs.
class AppController : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::unique_ptr<HotkeyService> hotkeys;  // the platform's back end when empty
        SettingsFile settingsFile;
        std::function<void()> terminate;  // QCoreApplication::quit when empty
        Hotkey::KeyLabel keyLabel;        // the window system's keyboard when empty
    };

    AppController();
    explicit AppController(Dependencies deps);
    ~AppController() override;

    void start();

    // ---- state ----
    const Settings& settings() const { return settings_; }
    Tool tool() const { return tool_; }
    bool draw() const { return draw_; }
    bool inkVisible() const { return inkVisible_; }
    const Rgb& color() const { return color_; }
    double size() const { return size_; }
    ToolbarModel* model() const { return model_; }
    std::vector<OverlayWindow*> overlays() const;
    const std::vector<Action>& actions() const { return actions_; }
    std::vector<std::string> failedHotkeys() const { return bindings_.failed(); }
    const std::map<std::uint32_t, std::string>& idToAction() const {
        return bindings_.idToAction();
    }
    ToolbarPanel* panel() const;
    QSystemTrayIcon* statusItem() const;
    QMenu* statusMenu() const;
    SettingsWindow* settingsWindow() const { return settingsWindow_.get(); }

    // ---- commands ----
    void undo();
    void redo();
    void clear();
    void stepSize(int steps);
    void setColor(const std::string& hex);
    void selectTool(Tool t);
    void setCursorMode();
    void toggleDraw();
    void toggleOverlay();
    void collapse();
    void showEverything();
    void showInk();
    void quit();
    void choosePenSize(double value);
    void tuck();
    void expand();
    void openSettings();
    // Replaces every shortcut, saves, and registers them again unless the settings window is
    // open (it registers them when it closes).
    void setHotkeys(Settings::HotkeyMap hotkeys);
    // The label, then "  (shortcut)" when the action has a shortcut.
    std::string tip(const std::string& label, const std::string& id) const;

    // ---- screens ----
    void rebuildOverlays();
    void screensChanged();

    // ---- hot keys ----
    void registerAll();
    void unregisterAll();
    // Runs the action registered under `number`; nothing for a number not given out.
    void fireHotkey(std::uint32_t number);

    // The keyboard's layout changed: every shortcut shown is named again as its keys are now
    // labelled.
    void keyboardLayoutChanged();

    // ---- commands from outside ----
    // Runs a command that came over the instance socket: an action of the table by id, "show"
    // (showEverything) or "quit". Starts the controller first if its loop has not yet. False
    // for any other id.
    bool perform(const std::string& id);

    // Keeps the overlays, the toolbar, its tip and the settings window on top, in that order.
    void raiseChrome();
    // Restacks after the current event; several requests before then restack once.
    void scheduleRaise();

signals:
    // The tool, colour, size, draw mode or ink visibility changed.
    void stateChanged();

private:
    // The start-up line on standard error, or the line when a compositing manager comes or goes.
    static std::string lookLine(bool compositing, bool changed);
    // Shapes the windows to what they paint while no compositing manager runs.
    void compositingChanged(bool running);
    void buildActions();
    void watchScreens();
    void scheduleScreensChanged();
    // Runs `step` after the current event; further requests before then are folded into it.
    void runOnceAfterThisEvent(bool& pending, void (AppController::*step)());
    void setInkVisible(bool visible);
    void createToolbar();
    void connectToolbar(ToolbarRoot* root);
    void saveDock(Dock dock, Rect frame);
    void runAction(const std::string& id);
    // Tucks or expands the toolbar, and saves that.
    void setCollapsed(bool collapsed);
    // The keys the desktop uses, in the settings window, where the desktop owns them.
    void showDesktopTriggers();
    // Where the shortcuts fall back to X key grabs in a Wayland session: the settings window
    // offers the desktop's own key bindings, and the tray's tooltip points there.
    void showDesktopBindings();
    // The tray's tooltip and the toolbar's tips tell which shortcuts do not work now, and each
    // new problem is one line on standard error.
    void showUnavailable();
    // The shortcuts as the keyboard in use labels their keys, for showing.
    Settings::HotkeyMap shownShortcuts() const;
    // Hands the state to the overlays and the toolbar.
    void push();
    // Writes the settings file; a failure leaves the in-memory value as it is.
    void save();

    SettingsFile settingsFile_;
    Settings settings_;
    std::unique_ptr<HotkeyService> hotkeys_;
    ShortcutBindings bindings_;  // releases its handles before the service goes
    std::function<void()> terminate_;
    Hotkey::KeyLabel keyLabel_;

    Tool tool_ = Tool::pen;
    bool draw_ = true;
    bool compositing_ = true;
    bool inkVisible_ = true;
    Rgb color_ = colorFromHex(defaultColorHex);
    double size_ = defaultPenSize;

    ToolbarModel* model_;
    std::vector<std::unique_ptr<OverlayWindow>> overlays_;
    std::unique_ptr<ToolbarPlacement> toolbar_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    std::vector<Action> actions_;
    std::set<std::string> reportedShortcutProblems_;

    bool raisePending_ = false;
    bool started_ = false;
    bool screensChangePending_ = false;
};

}  // namespace sv
