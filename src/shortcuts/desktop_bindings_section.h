#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shortcuts/desktop_bindings.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sv {

class GnomeShortcuts;

// The part of the settings window for a Wayland session whose shortcuts fall back to X key
// grabs: it says that the keys work only while an X window has the focus, and offers the
// desktop's own key bindings that run "--action": under GNOME buttons that add, update and
// remove them in GNOME's settings; under weston, which cannot bind a key to a command, what
// works there instead (an X window with the focus, the toolbar, a panel launcher); elsewhere
// the lines for a configuration file (sway, i3). Lines come with a Copy button.
class DesktopBindingsSection : public QWidget {
    Q_OBJECT
public:
    enum class Desktop { gnome, configFile, weston };
    // `bindings` gives the actions with their shortcuts as saved, at the moment they are used;
    // `program` is how a command names this program.
    DesktopBindingsSection(Desktop desktop, std::function<std::vector<desktop::Binding>()> bindings,
                           std::string program, QWidget* parent = nullptr);

    // The desktop this session runs: the desktop variables say it, else the process that owns
    // the Wayland display's socket.
    static desktop::Desktop sessionDesktop();
    // The section's way for that desktop.
    static Desktop currentDesktop();
    // "sketchveil" when that name on PATH is this program, else this program's full path.
    static std::string programName();

    Desktop desktop() const { return desktop_; }
    QLabel* note() const { return note_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QLabel* status() const { return status_; }
    QPlainTextEdit* lines() const { return lines_; }
    QPushButton* copyButton() const { return copy_; }
    GnomeShortcuts* gnome() const { return gnome_; }

    // The lines again, from the bindings as they are now.
    void refresh();

private:
    void gnomeCounted(int ours);

    Desktop desktop_;
    std::function<std::vector<desktop::Binding>()> bindings_;
    std::string program_;
    QLabel* note_;
    QLabel* status_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    QPushButton* copy_ = nullptr;
    GnomeShortcuts* gnome_ = nullptr;
};

}  // namespace sv
