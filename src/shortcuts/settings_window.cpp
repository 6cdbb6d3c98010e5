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
    // The rows scroll; the title, the messages and the buttons must stay on the screen.
    const QSize size(std::min(view_->preferredWidth(), available.width() - frameAllowance.width()),
                     std::min(SettingsView::height, available.height() - frameAllowance.height()));
    setFixedSize(size.expandedTo(QSize(1, 1)));
    QPoint origin = available.center() - QPoint(width() / 2, height() / 2);
    // The title bar above the window stays on the screen too.
    origin.setY(std::max(origin.y(), available.top() + frameAllowance.height()));
    origin.setX(std::max(origin.x(), available.left()));
    move(origin);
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
