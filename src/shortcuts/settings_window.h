#pragma once

#include <QWidget>
#include <vector>

#include "shortcuts/settings.h"

namespace sv {

struct Action;
class SettingsView;

// The shortcut settings window: a managed dialog (it needs the keyboard) of a fixed size that
// fits its screen, with only a title and a close button, that stays on top and out of task bars.
// It grows and shrinks with what it shows, as far as its screen allows. Closing it by any means
// emits closed().
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(const std::vector<Action>& actions, const Settings::HotkeyMap& current);
    SettingsView* view() const { return view_; }
    // Brings the window forward with the keyboard focus.
    void present();
    // Sizes the window to fit `available` (its usual size or what its rows and messages need,
    // at most `available` less room for the window manager's frame) and centres it there. It
    // opens on the primary screen's available area, and keeps to that area when it resizes.
    void fitTo(const QRect& available);

    // Room left for the window manager's frame around the window.
    static constexpr QSize frameAllowance{16, 40};

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Return saves and Escape cancels while no recorder has the focus (a recorder takes every
    // key itself).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Sizes the window for what it shows now, within available_.
    void resizeToContent();
    // Moves the window back onto available_ where it left it.
    void keepOnScreen();

    SettingsView* view_;
    QRect available_;
};

}  // namespace sv
