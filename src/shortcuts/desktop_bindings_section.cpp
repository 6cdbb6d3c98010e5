/*
 * Builds one of two panels, depending on the desktop, and keeps its widgets up to date. Under
 * GNOME the buttons hand entries to a GnomeShortcuts object, whose signals come back to set the
 * status text and button states. Otherwise the panel shows configuration lines generated from the
 * current bindings and can copy them to the clipboard. The members of the panel that was not built
 * stay null, so code used by both has to check them first.
 */
#include "shortcuts/desktop_bindings_section.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "shortcuts/gnome_shortcuts.h"

namespace sv {

DesktopBindingsSection::DesktopBindingsSection(
    Desktop desktop, std::function<std::vector<desktop::Binding>()> bindings, std::string program,
    QWidget* parent)
    : QWidget(parent),
      desktop_(desktop),
      bindings_(std::move(bindings)),
      program_(std::move(program)) {
    // The layout belongs to this widget, and adding a widget or nested layout to it passes on
    // ownership. That is why the labels and buttons are created without a parent.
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
            // Inside a QDialog a push button is auto-default, so pressing Enter in another field
            // could trigger it.
            b->setAutoDefault(false);
            row->addWidget(b);
        }
        row->addStretch(1);
        layout->addLayout(row);
        layout->addWidget(status_);
        // The bindings are fetched at each click, so the entries follow the shortcuts as they are
        // then and not as they were when the panel was built.
        connect(add_, &QPushButton::clicked, this, [this] {
            status_->setText(tr("Writing GNOME's shortcuts…"));
            gnome_->apply(desktop::gnomeEntries(bindings_(), program_));
        });
        connect(remove_, &QPushButton::clicked, this, [this] {
            status_->setText(tr("Removing them from GNOME's shortcuts…"));
            gnome_->remove();
        });
        // After a successful change the entries are counted again, and gnomeCounted replaces the
        // progress text with the new state. After a failure the reason stays visible and the
        // buttons are left as they were.
        connect(gnome_, &GnomeShortcuts::finished, this, [this](bool ok, const QString& why) {
            //: %1 says why GNOME's shortcuts could not be changed.
            if (!ok) status_->setText(tr("Not done: %1").arg(why));
            if (ok) gnome_->count();
        });
        connect(gnome_, &GnomeShortcuts::counted, this, &DesktopBindingsSection::gnomeCounted);
        // The signals are connected before this first count, so its result cannot be missed.
        // Without gsettings neither button could do anything, so both are disabled.
        if (gnome_->available()) {
            gnome_->count();
        } else {
            add_->setEnabled(false);
            remove_->setEnabled(false);
            //: gsettings is the name of a program: keep it as it is.
            status_->setText(tr("gsettings is not installed"));
        }
    } else {
        note_->setText(
            tr("In this Wayland session these shortcuts work only while an X window has the "
               "keyboard focus. Let the desktop run them instead: paste these lines into its "
               "configuration file (sway, i3: ~/.config/sway/config) and reload it."));
        lines_ = new QPlainTextEdit;
        lines_->setReadOnly(true);
        lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
        lines_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        lines_->setFixedHeight(96);
        layout->addWidget(lines_);
        auto* row = new QHBoxLayout;
        copy_ = new QPushButton(tr("Copy"));
        copy_->setAutoDefault(false);
        row->addWidget(copy_);
        // The stretch factor gives the status label all the width the Copy button leaves.
        row->addWidget(status_, 1);
        layout->addLayout(row);
        connect(copy_, &QPushButton::clicked, this, [this] {
            QGuiApplication::clipboard()->setText(lines_->toPlainText());
            status_->setText(tr("Copied."));
        });
        // This calls the bindings function during construction, so it must already be usable by
        // then. The GNOME branch calls it only on a click.
        refresh();
    }
}

void DesktopBindingsSection::refresh() {
    // The GNOME panel has no text box, so calling this there does nothing.
    if (!lines_) return;
    QStringList text;
    for (const std::string& line : desktop::swayLines(bindings_(), program_))
        text << QString::fromStdString(line);
    lines_->setPlainText(text.join('\n'));
}

// Receives the result of every count, at start and after each successful change. With zero entries
// there is nothing to remove, so that button is disabled and the other one says "Add" again.
void DesktopBindingsSection::gnomeCounted(int ours) {
    add_->setText(ours > 0 ? tr("Update GNOME's shortcuts") : tr("Add to GNOME's shortcuts"));
    remove_->setEnabled(ours > 0);
    //: %1 is a number of shortcuts; "Update" is the button "Update GNOME's shortcuts".
    status_->setText(ours > 0 ? tr("GNOME's settings hold %1 of these shortcuts; press Update "
                                   "after changing keys.")
                                    .arg(ours)
                              : tr("GNOME's settings hold none of these shortcuts."));
}

// The variable may hold several names separated by colons: "ubuntu:GNOME" splits into two and
// matches on the second. Whole names are compared, ignoring case. An unset variable gives an empty
// list and thus the configuration file panel.
DesktopBindingsSection::Desktop DesktopBindingsSection::currentDesktop() {
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive) ? Desktop::gnome
                                                                           : Desktop::configFile;
}

std::string DesktopBindingsSection::programName() {
    // Canonical paths have symbolic links resolved, so a link on PATH that leads to this
    // executable counts as the same program. A different file of that name does not, and the full
    // path is used so that the bindings start this one.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("sketchveil"));
    if (!onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() == self) return "sketchveil";
    return self.toStdString();
}

}  // namespace sv
