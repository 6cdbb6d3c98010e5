#pragma once

#include <QWidget>
#include <vector>

#include "shortcuts/settings.h"

namespace sv {

struct Action;
class SettingsView;

// The shortcut settings window: a normal managed window (it needs the keyboard) that stays
// on top and out of task bars. Closing it by any means emits closed().
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(const std::vector<Action>& actions, const Settings::HotkeyMap& current);
    SettingsView* view() const { return view_; }
    // Brings the window forward with the keyboard focus.
    void present();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SettingsView* view_;
};

}  // namespace sv
