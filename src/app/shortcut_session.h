#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/shortcut_bindings.h"
#include "platform/hotkey_service.h"
#include "shortcuts/action.h"
#include "shortcuts/desktop_bindings.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/settings.h"

namespace sv {

class BindingsOffer;
class SettingsWindow;
class ToolbarModel;
class TrayIcon;

// The global shortcuts as the user set them: the back end that grabs the keys, which key runs
// which action, the settings window where the keys are changed, and what the tray, the
// toolbar's tips and standard error say about keys that do not work and about the desktop's
// own key bindings.
class ShortcutSession : public QObject {
    Q_OBJECT
public:
    using LayoutWatch = std::function<void(std::function<void()> changed)>;
    // What the keys come from; the platform's own for what is empty.
    struct Keyboard {
        std::unique_ptr<HotkeyService> service;
        Hotkey::KeyLabel keyLabel;
        LayoutWatch watchLayout;
    };
    // `actions` outlives the session; their shortcuts come with setKeys().
    ShortcutSession(Keyboard keyboard, const std::vector<Action>& actions, ToolbarModel& model);
    ~ShortcutSession() override;

    // The tray shows which shortcuts do not work, from now on.
    void setTray(TrayIcon* tray);
    // Takes the shortcuts as the settings hold them, shows them, and registers them once the
    // session has started unless the settings window is open (it registers them when it
    // closes).
    void setKeys(const Settings::HotkeyMap& keys);
    // Registers every shortcut and follows the keyboard's layout.
    void start();

    // Whether the user draws now (draw mode with the ink shown): only then are the keys taken
    // that are not always live, where the back end can take keys and give them back (X key
    // grabs; the desktop's own bindings and the portal's stay as they are).
    void setDrawing(bool drawing);

    // Releases what is registered, then registers the shortcut of each action in table order.
    void registerAll();
    void unregisterAll();

    // Opens the settings window, or brings it forward; no shortcut fires while it is open.
    void openWindow();
    SettingsWindow* window() const { return window_.get(); }
    // Whether the desktop's own key bindings were offered at an earlier start (the settings
    // say), so that the offer at the first start in a session that needs them is not made.
    void setBindingsOffered(bool offered) { bindingsOffered_ = offered; }
    // The window with that offer, while it is open.
    BindingsOffer* offer() const { return offer_.get(); }
    // The window of ours that the ink keeps clear of: the settings window, else the offer.
    QWidget* keptClear() const;
    const ShortcutBindings& bindings() const { return bindings_; }

signals:
    // The user saved these shortcuts in the settings window.
    void keysEdited(const Settings::HotkeyMap& keys);
    // The settings window or the offer closed: the ink stops keeping its frame clear.
    void windowClosed();
    // The desktop's own key bindings have been offered: the settings remember it.
    void bindingsOffered();

private:
    void fire(std::uint32_t number);
    // The keyboard's layout changed: every shortcut shown is named again as its keys are now
    // labelled.
    void keyboardLayoutChanged();
    // The tray's tooltip and the toolbar's tips tell which shortcuts do not work now, and each
    // new problem is one line on standard error.
    void showUnavailable();
    // The keys the desktop uses, in the settings window, where the desktop owns them.
    void showDesktopTriggers();
    // Where the shortcuts fall back to X key grabs in a Wayland session: the settings window
    // offers the desktop's own key bindings, and the tray's tooltip points there.
    void showDesktopBindings();
    // At the first start in a GNOME or sway session that needs them, the desktop's own key
    // bindings are offered in a window of their own, once.
    void offerBindings();
    std::vector<desktop::Binding> desktopBindings() const;
    // The shortcuts as the keyboard in use labels their keys, for showing.
    Settings::HotkeyMap shownShortcuts() const;

    std::unique_ptr<HotkeyService> service_;
    ShortcutBindings bindings_;  // releases its handles before the service goes
    Hotkey::KeyLabel keyLabel_;
    LayoutWatch watchLayout_;
    const std::vector<Action>& actions_;
    ToolbarModel& model_;
    TrayIcon* tray_ = nullptr;
    Settings::HotkeyMap keys_;
    std::unique_ptr<SettingsWindow> window_;
    std::unique_ptr<BindingsOffer> offer_;
    bool bindingsOffered_ = false;
    std::set<std::string> reportedProblems_;
    bool started_ = false;
    bool drawing_ = true;
};

}  // namespace sv
