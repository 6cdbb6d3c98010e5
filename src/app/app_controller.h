#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/overlay_set.h"
#include "app/settings_follower.h"
#include "app/shortcut_session.h"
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
// draw mode and ink visibility. The overlays (one per screen) are kept by its OverlaySet, the
// global shortcuts and their settings window by its ShortcutSession; every action of the table
// is bound here to its handler.
// Constructed before the event loop (which loads the settings), started once the loop runs.
class AppController : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::unique_ptr<HotkeyService> hotkeys;  // the platform's back end when empty
        SettingsFile settingsFile;
        std::function<void()> terminate;  // QCoreApplication::quit when empty
        Hotkey::KeyLabel keyLabel;        // the window system's keyboard when empty
        // Calls its argument whenever the keyboard's layout changes; the window system's when
        // empty.
        ShortcutSession::LayoutWatch watchKeyboardLayout;
    };

    AppController();
    explicit AppController(Dependencies deps);
    ~AppController() override;

    void start();

    // ---- state ----
    const Settings& settings() const { return settings_; }
    Tool tool() const { return tool_; }
    bool draw() const { return draw_; }
    bool inkVisible() const { return overlays_.inkVisible(); }
    const Rgb& color() const { return color_; }
    double size() const { return size_; }
    ToolbarModel* model() const { return model_; }
    std::vector<OverlayWindow*> overlays() const { return overlays_.overlays(); }
    // Every action of the table, in table order, with its handler.
    const std::vector<Action>& actions() const { return actions_; }
    ToolbarPanel* panel() const;
    QSystemTrayIcon* statusItem() const;
    QMenu* statusMenu() const;
    SettingsWindow* settingsWindow() const { return shortcuts_.window(); }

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
    void quit();
    void choosePenSize(double value);
    void tuck();
    void expand();
    void openSettings();
    // Replaces every shortcut, saves, and registers them again unless the settings window is
    // open (it registers them when it closes).
    void setHotkeys(Settings::HotkeyMap hotkeys);

    // ---- commands from outside ----
    // Runs a command that came over the instance socket: an action of the table by id, "show"
    // (showEverything) or "quit". Starts the controller first if its loop has not yet. False
    // for any other id.
    bool perform(const std::string& id);

signals:
    // The tool, colour, size, draw mode or ink visibility changed.
    void stateChanged();

private:
    // Binds every action of the table to its handler.
    std::vector<Action> bindActions();
    void runAction(const std::string& id);
    void showInk();
    void createToolbar();
    void connectToolbar(ToolbarRoot* root);
    void createTray();
    void saveDock(Dock dock, Rect frame);
    // Tucks or expands the toolbar, and saves that.
    void setCollapsed(bool collapsed);
    // Hands the state to the overlays and the toolbar.
    void push();
    // Writes the settings file over what it holds now; a failure leaves the in-memory value as
    // it is.
    void save();
    // Takes in settings someone else wrote to the file, as the start would have: the toolbar,
    // the ink's colour and size, and the shortcuts. Nothing is saved.
    void follow(const Settings& settings);

    SettingsFile settingsFile_;
    Settings settings_;
    SettingsFollower follower_;
    std::function<void()> terminate_;

    Tool tool_ = Tool::pen;
    bool draw_ = true;
    Rgb color_ = colorFromHex(defaultColorHex);
    double size_ = defaultPenSize;

    ToolbarModel* model_;
    std::vector<Action> actions_;
    OverlaySet overlays_;
    ShortcutSession shortcuts_;
    std::unique_ptr<ToolbarPlacement> toolbar_;
    std::unique_ptr<TrayIcon> tray_;

    bool started_ = false;
};

}  // namespace sv
