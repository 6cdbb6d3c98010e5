#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shortcuts/hotkey.h"
#include "shortcuts/settings.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace sv {

struct Action;
class RecorderField;

// The shortcut settings window's content: one row per action with its label, a key recorder
// and a clear button; a message line; Reset to defaults, Cancel and Save. Changes go to a draft
// that becomes the settings only on Save.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(const std::vector<Action>& actions, const Settings::HotkeyMap& current,
                 QWidget* parent = nullptr);

    // A recorder reported `combo` for action `id`: refused with a message when another row
    // already uses the same text (ignoring case), else taken into the draft.
    void set(const std::string& id, const std::string& combo);
    void clearRow(const std::string& id);
    void resetToDefaults();

    const Settings::HotkeyMap& draft() const { return draft_; }
    const std::string& message() const { return message_; }
    RecorderField* recorder(const std::string& id) const;
    QPushButton* clearButton(const std::string& id) const;
    QPushButton* resetButton() const { return reset_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

    // Where the desktop owns the keys: a note says so, each row shows the key the desktop
    // uses for it (from `triggers`, by action id), and with `configure` a button opens the
    // desktop's own dialog. Called again when the desktop's keys change.
    void showDesktopTriggers(const std::map<std::string, std::string>& triggers,
                             std::function<void()> configure);
    QLabel* desktopNote() const { return desktopNote_; }
    // Which keys are taken when; hidden where the desktop owns the keys.
    QLabel* liveNote() const { return liveNote_; }
    // The shortcuts that do not work, each with why (by action id): the row says so under its
    // key for as long as it holds the shortcut it had.
    void showUnavailable(const std::map<std::string, std::string>& reasons);
    // The row's note on why its shortcut does not work; hidden when it works.
    QLabel* unavailableNote(const std::string& id) const;
    QLabel* desktopTrigger(const std::string& id) const;
    QPushButton* configureButton() const { return configure_; }

    // How keys are named wherever the view shows one: as the keyboard in use labels them.
    // Called again when the keyboard's layout changes.
    void setKeyLabel(Hotkey::KeyLabel label);

    // Puts `section` (owned by the view from then on) above the list of shortcuts.
    void addSection(QWidget* section);

    // Save with the draft, or Cancel.
    std::function<void(const Settings::HotkeyMap&)> onSave;
    std::function<void()> onCancel;

    // The window's size: 440 by 640, wider when the font or the language needs it so that every
    // label fits on one line and every button shows its whole text, taller when the rows, the
    // message line and the notes need more (see fullHeight()).
    static constexpr int minimumWidth = 440;
    static constexpr int height = 640;
    int preferredWidth() const;
    // The height at `width` that shows every row whole without scrolling, besides everything
    // else that is shown now.
    int fullHeight(int width) const;
    // The label of an action's row.
    QLabel* label(const std::string& id) const;

private:
    void setMessage(std::string text);
    void refresh();
    std::string shown(const std::string& text) const { return Hotkey::shown(text, keyLabel_); }

    struct Row {
        std::string id;
        std::string label;
        QLabel* text;
        RecorderField* recorder;
        QPushButton* clear;
        QLabel* desktop;
        QLabel* problem;
    };
    std::vector<Row> rows_;
    std::vector<std::pair<std::string, std::string>> labels_;  // action ids and labels, table order
    Settings::HotkeyMap draft_;
    // Shortcut texts that did not work when the window opened, with why, by action id.
    std::map<std::string, std::pair<std::string, std::string>> unavailable_;
    std::string message_;
    Hotkey::KeyLabel keyLabel_;
    QLabel* messageLabel_;
    QLabel* desktopNote_;
    QLabel* liveNote_;
    QPushButton* configure_;
    std::function<void()> onConfigure_;
    QPushButton* reset_;
    QPushButton* cancel_;
    QPushButton* save_;
    QWidget* list_;
    QScrollArea* scroll_;
};

}  // namespace sv
