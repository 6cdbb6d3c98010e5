#include "shortcuts/settings_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/window_system.h"
#include "shortcuts/settings_view.h"

namespace sv {

SettingsWindow::SettingsWindow(const std::vector<Action>& actions,
                               const Settings::HotkeyMap& current)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      view_(new SettingsView(actions, current, this)) {
    //: Title of the shortcut settings window.
    setWindowTitle(tr("Sketchveil shortcuts"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedSize(view_->preferredWidth(), SettingsView::height);
    if (const QScreen* s = QGuiApplication::primaryScreen()) fitTo(s->availableGeometry());
    winId();
    WindowSystem::instance().prepareToolWindow(this);
}

void SettingsWindow::fitTo(const QRect& available) {
    available_ = available;
    resizeToContent();
    move(available.center() - QPoint(width() / 2, height() / 2));
    keepOnScreen();
}

void SettingsWindow::resizeToContent() {
    // The rows scroll; the title, the messages and the buttons must stay on the screen.
    const int width =
        std::min(view_->preferredWidth(), available_.width() - frameAllowance.width());
    const int height = std::min(std::max(SettingsView::height, view_->fullHeight(width)),
                                available_.height() - frameAllowance.height());
    setFixedSize(QSize(width, height).expandedTo(QSize(1, 1)));
}

void SettingsWindow::keepOnScreen() {
    QPoint origin = pos();
    origin.setY(std::min(origin.y(), available_.bottom() + 1 - height()));
    origin.setX(std::min(origin.x(), available_.right() + 1 - width()));
    // The title bar above the window stays on the screen too.
    origin.setY(std::max(origin.y(), available_.top() + frameAllowance.height()));
    origin.setX(std::max(origin.x(), available_.left()));
    move(origin);
}

bool SettingsWindow::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A message, a note or a section came or went (or came before the window was shown): the
    // window takes the room it needs so that no row is hidden while the screen has room.
    const bool contentMayHaveChanged =
        event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show;
    if (contentMayHaveChanged && available_.isValid()) {
        const QSize before = size();
        resizeToContent();
        if (size() != before) keepOnScreen();
    }
    return done;
}

void SettingsWindow::present() {
    show();
    // Again once shown: Qt writes its own window-manager hints when it maps the window.
    WindowSystem::instance().prepareToolWindow(this);
    raise();
    activateWindow();
    WindowSystem::instance().flush();
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        view_->saveButton()->click();
    } else if (plain && event->key() == Qt::Key_Escape) {
        view_->cancelButton()->click();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace sv
