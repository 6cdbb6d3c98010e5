/*
 * Builds a small top-level window that explains the limits of the X key grabs and carries out one
 * action, chosen by the desktop given at construction. For GNOME the click starts a write through
 * GnomeShortcuts, whose finished signal ends in success or in another try; for sway it fills the
 * clipboard and is done at once. Both ways end in the same final state, where the window only
 * waits to be closed. Its size is fixed, so the height is worked out again after the status text
 * changes.
 */
#include "shortcuts/bindings_offer.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include "platform/window_system.h"
#include "shortcuts/gnome_shortcuts.h"

namespace sv {

// Labels and buttons are created without a parent; putting them into the layout of this window
// makes the window their owner. Everything that sets text comes before fitHeight(), and the window
// is centred after that, because both steps need the finished contents.
BindingsOffer::BindingsOffer(desktop::Desktop desktop,
                             std::function<std::vector<desktop::Binding>()> bindings,
                             std::string program, QString gsettings)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      desktop_(desktop),
      bindings_(std::move(bindings)),
      program_(std::move(program)),
      gsettings_(std::move(gsettings)),
      note_(new QLabel),
      status_(new QLabel),
      action_(new QPushButton),
      close_(new QPushButton(tr("Not now"))) {
    //: Title of the window that offers the desktop's own key bindings at the first start.
    setWindowTitle(tr("Sketchveil desktop shortcuts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    note_->setWordWrap(true);
    status_->setWordWrap(true);
    status_->setForegroundRole(QPalette::PlaceholderText);
    // A hidden label takes no room in the layout, so the window starts without a gap for the
    // status.
    status_->hide();
    // Whatever is not GNOME gets the sway text and the sway action, so the caller has to pass one
    // of these two.
    const bool gnome = desktop_ == desktop::Desktop::gnome;
    if (gnome) {
        note_->setText(
            tr("In this Wayland session Sketchveil's shortcuts work only while an X window has "
               "the keyboard focus: while a native Wayland window has it, they do nothing. "
               "GNOME's own keyboard shortcuts can run them whatever has the focus, with the "
               "same keys."));
        action_->setText(tr("Add to GNOME's shortcuts"));
    } else {
        //: sway is the name of a desktop: keep it as it is.
        note_->setText(
            tr("In this Wayland session Sketchveil's shortcuts work only while an X window has "
               "the keyboard focus: while a native Wayland window has it, they do nothing. "
               "sway's own key bindings can run them whatever has the focus, with the same "
               "keys: a few lines for its configuration file do it."));
        //: sway is the name of a desktop: keep it as it is.
        action_->setText(tr("Copy lines for sway"));
    }
    auto* later = new QLabel(tr("The shortcut settings window (Shortcuts…) offers this too."));
    later->setWordWrap(true);
    later->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note_);
    layout->addWidget(later);
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(close_);
    row->addWidget(action_);
    layout->addLayout(row);
    action_->setDefault(true);
    connect(action_, &QPushButton::clicked, this,
            gnome ? &BindingsOffer::addToGnome : &BindingsOffer::copyForSway);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    fitHeight();
    // Uses the size just fixed: with a width of 460 the left edge lands 230 pixels left of the
    // centre. Without a screen the position is left to the window system.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    // winId() makes Qt create the native window now, so that there is one to prepare before the
    // first show.
    winId();
    WindowSystem::instance().prepareToolWindow(this);
}

// Call this after a text change or after showing the status label, since a fixed size does not
// follow the contents by itself.
void BindingsOffer::fitHeight() {
    // Wrapped text is as high as the width makes it.
    constexpr int width = 460;
    // The layout answers with a negative height when nothing in it depends on the width; the plain
    // size hint is used then.
    const int height = layout()->totalHeightForWidth(width);
    setFixedSize(width, height > 0 ? height : layout()->totalSizeHint().height());
}

void BindingsOffer::present() {
    show();
    // Again once shown: Qt writes its own window-manager hints when it maps the window.
    WindowSystem::instance().prepareToolWindow(this);
    raise();
    activateWindow();
    WindowSystem::instance().flush();
}

void BindingsOffer::addToGnome() {
    // Created at the first click and kept. Connecting inside this block means a second try does
    // not connect the signal again, which would run the handler twice for one result.
    if (!gnome_) {
        gnome_ = new GnomeShortcuts(gsettings_, this);
        connect(gnome_, &GnomeShortcuts::finished, this, [this](bool ok, const QString& why) {
            if (ok) {
                done(
                    tr("Added. The settings window (Shortcuts…) updates them after the keys "
                       "change, or removes them."));
                return;
            }
            // After a failure the button works again, so the user can retry in the same window.
            action_->setEnabled(true);
            //: %1 says why GNOME's shortcuts could not be changed.
            status_->setText(tr("Not done: %1").arg(why));
            fitHeight();
        });
    }
    // Stays disabled until finished arrives, so a second click cannot start another write while
    // one is running.
    action_->setEnabled(false);
    status_->setText(tr("Writing GNOME's shortcuts…"));
    status_->show();
    fitHeight();
    // The bindings are fetched at the click, not at construction, so keys changed while the window
    // was open are the ones written.
    gnome_->apply(desktop::gnomeEntries(bindings_(), program_));
}

void BindingsOffer::copyForSway() {
    QStringList lines;
    for (const std::string& line : desktop::swayLines(bindings_(), program_))
        lines << QString::fromStdString(line);
    // The final line break ends the last binding, so text that follows the pasted lines starts on
    // its own line.
    QGuiApplication::clipboard()->setText(lines.join('\n') + '\n');
    //: sway is the name of a desktop, swaymsg that of its program: keep them as they are.
    done(
        tr("Copied. Paste the lines at the end of sway's configuration file "
           "(~/.config/sway/config), then reload it (swaymsg reload)."));
}

void BindingsOffer::done(const QString& what) {
    status_->setText(what);
    status_->show();
    // Unlike the failure case, the action stays disabled for good, and Enter now closes the
    // window.
    action_->setEnabled(false);
    close_->setText(tr("Close"));
    close_->setDefault(true);
    fitHeight();
}

// The "Not now" button and the title bar's close button both arrive here, so a listener needs just
// this one signal.
void BindingsOffer::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace sv
