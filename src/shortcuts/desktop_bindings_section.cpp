/*
 * Builds the settings section that lets the desktop run the shortcuts, and finds out which desktop
 * and which program name to use. On GNOME it shows buttons that add or remove entries through
 * GnomeShortcuts; each successful change is followed by a new count, and the count sets the button
 * texts and the status. Elsewhere it shows read-only lines to copy, which refresh() builds from
 * the current bindings. The desktop comes from environment variables first and from the owner of
 * the Wayland socket when those name no known one.
 */
#include "shortcuts/desktop_bindings_section.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cstring>

#include "shortcuts/gnome_shortcuts.h"

namespace sv {

namespace {

// The name of the process that listens on the Wayland display's socket ("weston", "sway"),
// empty when that cannot be found (no display, another process namespace).
std::string waylandCompositor() {
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) return {};
    // WAYLAND_DISPLAY is either an absolute path or a name below XDG_RUNTIME_DIR, as the Wayland
    // client library reads it: "wayland-0" becomes "/run/user/1000/wayland-0" for a runtime
    // directory of /run/user/1000.
    if (!display.startsWith('/'))
        display = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + display;
    const QByteArray path = QFile::encodeName(display);
    sockaddr_un address{};
    // With >= at least one byte stays free, and since the address was zeroed that byte ends the
    // path. A longer path would overrun the array in the copy below.
    if (path.size() >= qsizetype(sizeof address.sun_path)) return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    // SOCK_CLOEXEC keeps the descriptor out of programs started meanwhile by another thread.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    ucred peer{};
    socklen_t length = sizeof peer;
    // The calls run in this order and stop at the first failure: the peer is known only once
    // connected. The kernel reports pid 0 for a process that this pid namespace cannot see, hence
    // the last test. The socket is closed whatever the result.
    const bool known =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid > 0;
    ::close(fd);
    if (!known) return {};
    // The kernel ends the name with a line break, which trimmed() removes; otherwise "sway" would
    // not compare equal in desktopOf().
    QFile comm(QStringLiteral("/proc/%1/comm").arg(peer.pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return comm.readAll().trimmed().toStdString();
}

// Our icon as the icon theme holds it, for weston's panel (which takes a PNG file's path).
QString westonIcon() {
    // The smaller size is preferred when both are installed. If neither is found, the usual system
    // path is returned without checking that it exists.
    for (const char* size : {"48x48", "64x64"}) {
        const QString found = QStandardPaths::locate(
            QStandardPaths::GenericDataLocation,
            QStringLiteral("icons/hicolor/%1/apps/sketchveil.png").arg(QLatin1String(size)));
        if (!found.isEmpty()) return found;
    }
    return QStringLiteral("/usr/share/icons/hicolor/48x48/apps/sketchveil.png");
}

}  // namespace

// The two branches create different widgets: GNOME gets the add and remove buttons and the
// GnomeShortcuts helper, the others get the text box and the copy button. Code outside the
// constructor has to respect that, as refresh() does with its test of the text box.
DesktopBindingsSection::DesktopBindingsSection(
    Desktop desktop, std::function<std::vector<desktop::Binding>()> bindings, std::string program,
    QWidget* parent)
    : QWidget(parent),
      desktop_(desktop),
      bindings_(std::move(bindings)),
      program_(std::move(program)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    note_ = new QLabel;
    note_->setWordWrap(true);
    QPalette red = note_->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0, 0x39, 0x2B));
    note_->setPalette(red);
    layout->addWidget(note_);
    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->setForegroundRole(QPalette::PlaceholderText);

    if (desktop_ == Desktop::gnome) {
        note_->setText(
            tr("In this Wayland session these shortcuts work only while an X window has the "
               "keyboard focus. GNOME's own keyboard shortcuts can run them whatever has the "
               "focus: add one per action (with the keys saved here)."));
        gnome_ = new GnomeShortcuts(QString(), this);
        auto* row = new QHBoxLayout;
        add_ = new QPushButton(tr("Add to GNOME's shortcuts"));
        remove_ = new QPushButton(tr("Remove from GNOME's shortcuts"));
        for (QPushButton* b : {add_, remove_}) {
            // In a dialog Qt makes push buttons react to Enter by default; here that would change
            // GNOME's settings while the user is just confirming a field.
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        row->addStretch(1);
        layout->addLayout(row);
        layout->addWidget(status_);
        connect(add_, &QPushButton::clicked, this, [this] {
            status_->setText(tr("Writing GNOME's shortcuts…"));
            gnome_->apply(desktop::gnomeEntries(bindings_(), program_));
        });
        connect(remove_, &QPushButton::clicked, this, [this] {
            status_->setText(tr("Removing them from GNOME's shortcuts…"));
            gnome_->remove();
        });
        // Handles adding and removing alike. On success the settings are counted again instead of
        // assuming the result, and gnomeCounted() replaces the "Writing" or "Removing" text; on
        // failure there is no count, so the reason stays visible.
        connect(gnome_, &GnomeShortcuts::finished, this, [this](bool ok, const QString& why) {
            //: %1 says why GNOME's shortcuts could not be changed.
            if (!ok) status_->setText(tr("Not done: %1").arg(why));
            if (ok) gnome_->count();
        });
        connect(gnome_, &GnomeShortcuts::counted, this, &DesktopBindingsSection::gnomeCounted);
        if (gnome_->available()) {
            // Sets the first button texts and the status, so the section starts from what GNOME's
            // settings really hold.
            gnome_->count();
        } else {
            add_->setEnabled(false);
            remove_->setEnabled(false);
            //: gsettings is the name of a program: keep it as it is.
            status_->setText(tr("gsettings is not installed"));
        }
    } else {
        if (desktop_ == Desktop::weston) {
            //: weston is the name of a desktop, weston.ini the name of its file: keep both.
            note_->setText(
                tr("In this Wayland session these shortcuts work only while an X window has the "
                   "keyboard focus, and weston cannot let a key run them. Keep an X window "
                   "focused, use the toolbar's buttons, or put a button that shows and hides the "
                   "ink on weston's panel: add these lines to ~/.config/weston.ini and restart "
                   "weston."));
        } else {
            note_->setText(
                tr("In this Wayland session these shortcuts work only while an X window has the "
                   "keyboard focus. Let the desktop run them instead: paste these lines into its "
                   "configuration file (sway, i3: ~/.config/sway/config) and reload it."));
        }
        lines_ = new QPlainTextEdit;
        lines_->setReadOnly(true);
        // Each binding has to stay on one line, so long ones scroll sideways instead of wrapping.
        lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
        lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        lines_->setFixedHeight(96);
        layout->addWidget(lines_);
        auto* row = new QHBoxLayout;
        copy_ = new QPushButton(tr("Copy"));
        copy_->setAutoDefault(false);
        row->addWidget(copy_);
        row->addWidget(status_, 1);
        layout->addLayout(row);
        connect(copy_, &QPushButton::clicked, this, [this] {
            QGuiApplication::clipboard()->setText(lines_->toPlainText());
            status_->setText(tr("Copied."));
        });
        // Comes last because it fills the text box created above.
        refresh();
    }
}

// Asks for the bindings at each call, so call it again after the shortcuts change to keep the
// lines current. On GNOME there is no text box and it does nothing; for weston the lines depend on
// the program and the icon, not on the keys.
void DesktopBindingsSection::refresh() {
    if (!lines_) return;
    QStringList text;
    const auto lines = desktop_ == Desktop::weston
                           ? desktop::westonLauncherLines(program_, westonIcon().toStdString())
                           : desktop::swayLines(bindings_(), program_);
    for (const std::string& line : lines)
        text << QString::fromStdString(line);
    lines_->setPlainText(text.join('\n'));
}

// Connected in the GNOME branch only, where both buttons exist. With a count of 0 there is nothing
// to remove, so that button is disabled and the other one offers adding.
void DesktopBindingsSection::gnomeCounted(int ours) {
    add_->setText(ours > 0 ? tr("Update GNOME's shortcuts") : tr("Add to GNOME's shortcuts"));
    remove_->setEnabled(ours > 0);
    //: %1 is a number of shortcuts; "Update" is the button "Update GNOME's shortcuts".
    status_->setText(ours > 0 ? tr("GNOME's settings hold %1 of these shortcuts; press Update "
                                   "after changing keys.")
                                    .arg(ours)
                              : tr("GNOME's settings hold none of these shortcuts."));
}

// Runs desktopOf() twice at most: with the compositor left empty, then with its name filled in if
// the first answer was `other`. If the name cannot be found either, the result stays `other`.
desktop::Desktop DesktopBindingsSection::sessionDesktop() {
    desktop::DesktopHints hints{qEnvironmentVariable("XDG_CURRENT_DESKTOP").toStdString(),
                                qEnvironmentVariable("XDG_SESSION_DESKTOP").toStdString(),
                                !qEnvironmentVariableIsEmpty("SWAYSOCK"),
                                {}};
    // Asked only when the variables say nothing known: it connects to the compositor.
    if (desktop::desktopOf(hints) == desktop::Desktop::other)
        hints.compositor = waylandCompositor();
    return desktop::desktopOf(hints);
}

DesktopBindingsSection::Desktop DesktopBindingsSection::currentDesktop() {
    switch (sessionDesktop()) {
        case desktop::Desktop::gnome:
            return Desktop::gnome;
        case desktop::Desktop::weston:
            return Desktop::weston;
        // Both get the bindsym lines, so an unknown desktop is treated like sway.
        case desktop::Desktop::sway:
        case desktop::Desktop::other:
            break;
    }
    return Desktop::configFile;
}

// The short name is used only when PATH leads to this very program. Both sides are resolved
// through symbolic links first, so a link /usr/bin/sketchveil to the running file counts as the
// same. With a different copy on PATH, or none, the full path is returned, so the desktop starts
// this one.
std::string DesktopBindingsSection::programName() {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sketchveil"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self) return "sketchveil";
    return self.toStdString();
}

}  // namespace sv
