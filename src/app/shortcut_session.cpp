#include "app/shortcut_session.h"

#include <QPointer>

#include "app/tray_icon.h"
#include "diagnostics/report.h"
#include "platform/session.h"
#include "platform/window_system.h"
#include "shortcuts/bindings_offer.h"
#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "toolbar/toolbar_model.h"

namespace sv {

ShortcutSession::ShortcutSession(Keyboard keyboard, const std::vector<Action>& actions,
                                 ToolbarModel& model)
    : service_(keyboard.service ? std::move(keyboard.service) : createHotkeyService()),
      bindings_(*service_),
      keyLabel_(std::move(keyboard.keyLabel)),
      watchLayout_(std::move(keyboard.watchLayout)),
      actions_(actions),
      model_(model) {
    if (!keyLabel_) {
        keyLabel_ = [](std::uint32_t keyCode) {
            return WindowSystem::instance().keyLabel(keyCode);
        };
    }
    if (!watchLayout_) {
        watchLayout_ = [](std::function<void()> changed) {
            WindowSystem::instance().watchKeyboardLayout(std::move(changed));
        };
    }
    // A press is reported from inside the platform's event dispatch; the action runs after it.
    connect(service_.get(), &HotkeyService::pressed, this, &ShortcutSession::fire,
            Qt::QueuedConnection);
    connect(service_.get(), &HotkeyService::activeChanged, this, &ShortcutSession::showUnavailable,
            Qt::QueuedConnection);
}

ShortcutSession::~ShortcutSession() {
    unregisterAll();
}

void ShortcutSession::setTray(TrayIcon* tray) {
    tray_ = tray;
    showUnavailable();
}

void ShortcutSession::setKeys(const Settings::HotkeyMap& keys) {
    keys_ = keys;
    model_.setShortcuts(shownShortcuts());
    if (started_ && !window_) registerAll();
}

void ShortcutSession::start() {
    started_ = true;
    registerAll();
    QPointer<ShortcutSession> self(this);
    watchLayout_([self] {
        if (self) self->keyboardLayoutChanged();
    });
}

void ShortcutSession::setDrawing(bool drawing) {
    if (drawing == drawing_) return;
    drawing_ = drawing;
    // While the settings window is open nothing is registered; its closing registers anew.
    if (!started_ || window_) return;
    bindings_.setDrawing(drawing_ || service_->desktopOwnsTriggers());
    showUnavailable();
}

void ShortcutSession::registerAll() {
    bindings_.setDrawing(drawing_ || service_->desktopOwnsTriggers());
    bindings_.registerAll(actions_, keys_);
    showUnavailable();
}

void ShortcutSession::unregisterAll() {
    bindings_.unregisterAll();
}

void ShortcutSession::fire(std::uint32_t number) {
    const std::string* id = bindings_.actionFor(number);
    if (!id) return;
    // A copy: an action may change the bindings.
    const std::string action = *id;
    for (const Action& a : actions_) {
        if (a.id == action) {
            a.run();
            return;
        }
    }
}

Settings::HotkeyMap ShortcutSession::shownShortcuts() const {
    Settings::HotkeyMap shown;
    for (const auto& [id, text] : keys_)
        shown[id] = Hotkey::shown(text, keyLabel_);
    return shown;
}

void ShortcutSession::keyboardLayoutChanged() {
    model_.setShortcuts(shownShortcuts());
    if (window_) window_->view()->setKeyLabel(keyLabel_);
}

void ShortcutSession::openWindow() {
    if (window_) {
        window_->present();
        return;
    }
    // Known before the keys are released: a key that no keyboard gives is only seen while held.
    const auto reasons = bindings_.reasons();
    // No global shortcut may fire while the user presses combinations into a recorder.
    unregisterAll();
    window_ = std::make_unique<SettingsWindow>(actions_, keys_);
    window_->view()->setKeyLabel(keyLabel_);
    window_->view()->showUnavailable(reasons);
    QPointer<ShortcutSession> self(this);
    window_->view()->onSave = [self](const Settings::HotkeyMap& draft) {
        if (!self) return;
        emit self->keysEdited(draft);
        if (self->window_) self->window_->close();
    };
    window_->view()->onCancel = [self] {
        if (self && self->window_) self->window_->close();
    };
    // Every way of closing ends here: forget the window, register from the settings as they are.
    // The window is inside its close event then: it goes once that is over.
    connect(window_.get(), &SettingsWindow::closed, this, [this] {
        window_.release()->deleteLater();
        registerAll();
        emit windowClosed();
    });
    showDesktopTriggers();
    showDesktopBindings();
    window_->present();
}

void ShortcutSession::showUnavailable() {
    showDesktopTriggers();
    showDesktopBindings();
    if (tray_) tray_->showUnavailable(bindings_.unavailable());
    // The toolbar's tips too: without a tray host they are all the user sees.
    if (auto ids = bindings_.unavailableIds(); ids != model_.unavailable()) {
        model_.setUnavailable(std::move(ids));
    }
    // Each problem once, not again at every registration that finds it still there.
    std::set<std::string> lines;
    for (std::string& line : bindings_.problems()) {
        if (!reportedProblems_.contains(line)) report(line);
        lines.insert(std::move(line));
    }
    reportedProblems_ = std::move(lines);
}

void ShortcutSession::showDesktopTriggers() {
    if (!window_ || !service_->desktopOwnsTriggers()) return;
    std::function<void()> configure;
    if (service_->canConfigureTriggers()) configure = [this] { service_->configureTriggers(); };
    window_->view()->showDesktopTriggers(service_->desktopTriggers(), configure);
}

void ShortcutSession::showDesktopBindings() {
    // Only X key grabs in a Wayland session: they go deaf while a native window has the focus.
    if (!waylandSessionVariable() || service_->desktopOwnsTriggers()) return;
    if (tray_)
        //: A line of the tray icon's tooltip. "Shortcuts…" is the tray menu's entry of that name.
        tray_->setNote(tr("Shortcuts work only while an X window has the focus: Shortcuts… shows "
                          "how to let the desktop run them")
                           .toStdString());
    // After the start's other windows, so that it comes up above them.
    if (started_ && !bindingsOffered_)
        QMetaObject::invokeMethod(this, &ShortcutSession::offerBindings, Qt::QueuedConnection);
    if (!window_ ||
        window_->view()->findChild<DesktopBindingsSection*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    QPointer<ShortcutSession> self(this);
    auto bindings = [self] {
        return self ? self->desktopBindings() : std::vector<desktop::Binding>{};
    };
    window_->view()->addSection(new DesktopBindingsSection(
        DesktopBindingsSection::currentDesktop(), bindings, DesktopBindingsSection::programName()));
}

std::vector<desktop::Binding> ShortcutSession::desktopBindings() const {
    std::vector<desktop::Binding> out;
    for (const Action& a : actions_) {
        const auto it = keys_.find(a.id);
        out.push_back({a.id, a.label, it == keys_.end() ? "" : it->second});
    }
    return out;
}

void ShortcutSession::offerBindings() {
    // Asked again: the portal may have come back, or the offer been made meanwhile.
    if (bindingsOffered_ || offer_ || !waylandSessionVariable() || service_->desktopOwnsTriggers())
        return;
    // weston has no key bindings of its own to offer; elsewhere the desktop is not known well
    // enough to offer one click.
    const desktop::Desktop desktop = DesktopBindingsSection::sessionDesktop();
    if (desktop != desktop::Desktop::gnome && desktop != desktop::Desktop::sway) return;
    // Offered once, however it ends: "Not now" means not again unasked.
    bindingsOffered_ = true;
    emit bindingsOffered();
    QPointer<ShortcutSession> self(this);
    offer_ = std::make_unique<BindingsOffer>(
        desktop,
        [self] { return self ? self->desktopBindings() : std::vector<desktop::Binding>{}; },
        DesktopBindingsSection::programName());
    connect(offer_.get(), &BindingsOffer::closed, this, [this] {
        // Inside its close event: it goes once that is over.
        offer_.release()->deleteLater();
        emit windowClosed();
    });
    offer_->present();
}

QWidget* ShortcutSession::keptClear() const {
    if (window_) return window_.get();
    return offer_.get();
}

}  // namespace sv
