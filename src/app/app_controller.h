#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

class QMenu;
class QSystemTrayIcon;
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ink/color.h"
#include "ink/tool.h"
#include "platform/hotkey_service.h"
#include "shortcuts/action.h"
#include "shortcuts/settings.h"
#include "toolbar/toolbar_model.h"

class QScreen;

namespace sv {

class OverlayWindow;
class SettingsWindow;
class ToolbarPanel;
class ToolbarRoot;

// Owns the interactive program's state and carries out every command. Constructed before the
// event loop (which loads the settings), started once the loop runs.
class AppController : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::unique_ptr<HotkeyService> hotkeys;  // the platform's back end when empty
        SettingsFile settingsFile;
        std::function<void()> terminate;  // QCoreApplication::quit when empty
    };

    AppController();
    explicit AppController(Dependencies deps);
    ~AppController() override;

    void start();

    // ---- state ----
    Settings settings;
    ToolbarModel* model() const { return model_; }
    const std::vector<OverlayWindow*>& overlays() const { return overlays_; }
    Tool tool = Tool::pen;
    bool draw = true;
    bool inkVisible = true;
    Rgb color{1, 0.231, 0.188, 1};
    double size = 8.0;
    const std::vector<Action>& actions() const { return actions_; }
    const std::vector<std::string>& failedHotkeys() const { return failedHotkeys_; }
    const std::map<std::uint32_t, std::string>& idToAction() const { return idToAction_; }
    HotkeyService& hotkeyService() const { return *hotkeys_; }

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
    void push();
    void quit();
    // The toolbar's own controls.
    void choosePenSize(double value);
    void tuck();
    void expand();
    void openSettings();
    // The label, then "  (shortcut)" when the action has a shortcut.
    std::string tip(const std::string& label, const std::string& id) const;
    // Writes the settings file; a failure leaves the in-memory value as it is.
    void save();

    // ---- screens ----
    void rebuildOverlays();
    void screensChanged();

    // ---- hot keys ----
    void registerAll();
    void unregisterAll();
    void fireHotkey(std::uint32_t number);

    // ---- toolbar placement ----
    ToolbarPanel* panel() const { return panel_; }
    void refit();
    void relayout();
    // The toolbar is being dragged: the pointer went down at `press` and is now at `pointer`
    // (global, window-system coordinates).
    void dragChanged(QPointF press, QPointF pointer);
    void dragEnded();
    void saveDock();
    void chooseDock(Dock side);
    QScreen* currentScreen() const;
    // The toolbar view measured a new content size: adopt it after the current event.
    void reportNaturalSize(Size natural);

    // ---- status menu ----
    void buildStatusItem();
    QSystemTrayIcon* statusItem() const { return statusItem_; }
    QMenu* statusMenu() const { return statusMenu_; }
    void menuToggleInk() { toggleOverlay(); }
    void menuToggleDraw() { toggleDraw(); }
    void menuClear() { clear(); }
    void menuSettings() { openSettings(); }
    void menuQuit() { quit(); }

    // ---- shortcut settings window ----
    SettingsWindow* settingsWindow() const { return settingsWindow_; }

    // ---- stacking ----
    void raiseChrome();

private:
    void buildActions();
    void watchScreens();
    void scheduleScreensChanged();
    void setInkVisible(bool visible);
    void createPanel();
    // Binds the toolbar view's signals to the commands.
    void connectToolbar(ToolbarRoot* root);
    Rect panelFrame() const;

    SettingsFile settingsFile_;
    std::unique_ptr<HotkeyService> hotkeys_;
    std::function<void()> terminate_;
    ToolbarModel* model_;
    std::vector<OverlayWindow*> overlays_;
    std::vector<Action> actions_;

    std::vector<HotkeyService::Handle> hotKeyRefs_;
    std::map<std::uint32_t, std::string> idToAction_;
    std::vector<std::string> failedHotkeys_;

    ToolbarPanel* panel_ = nullptr;
    QSystemTrayIcon* statusItem_ = nullptr;
    QMenu* statusMenu_ = nullptr;
    SettingsWindow* settingsWindow_ = nullptr;
    bool center_ = false;
    struct DragStart {
        Point mouse;
        Point origin;
    };
    std::optional<DragStart> dragStart_;

    QTimer raiseTimer_;
    bool started_ = false;
    bool screensChangePending_ = false;
};

}  // namespace sv
