#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shortcuts/desktop_bindings.h"

class QLabel;
class QPushButton;

namespace sv {

class GnomeShortcuts;

// Offered once, at the first start in a GNOME or sway Wayland session whose shortcuts fall back
// to X key grabs: a small window that says the shortcuts are dead while a native Wayland
// window has the focus, and offers the desktop's own key bindings at one click. A managed
// window (its buttons need clicks) that stays on top and out of task bars, and asks nothing
// modally. Closing it by any means emits closed().
class BindingsOffer : public QWidget {
    Q_OBJECT
public:
    // `desktop` is gnome or sway; `bindings` and `program` as for the settings window's section;
    // `gsettings` the program that writes GNOME's settings (found on PATH when empty).
    BindingsOffer(desktop::Desktop desktop, std::function<std::vector<desktop::Binding>()> bindings,
                  std::string program, QString gsettings = {});

    QLabel* note() const { return note_; }
    // "Add to GNOME's shortcuts" or "Copy lines for sway".
    QPushButton* actionButton() const { return action_; }
    // "Not now", "Close" once the action is done.
    QPushButton* closeButton() const { return close_; }
    QLabel* status() const { return status_; }

    // Shows the window in front.
    void present();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void addToGnome();
    void copyForSway();
    // The action is done: the window stays until it is closed, to say so.
    void done(const QString& what);
    void fitHeight();

    desktop::Desktop desktop_;
    std::function<std::vector<desktop::Binding>()> bindings_;
    std::string program_;
    QString gsettings_;
    GnomeShortcuts* gnome_ = nullptr;
    QLabel* note_;
    QLabel* status_;
    QPushButton* action_;
    QPushButton* close_;
};

}  // namespace sv
