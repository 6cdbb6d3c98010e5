#include "shortcuts/settings_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/x11_windows.h"
#include "shortcuts/settings_view.h"

namespace sv {

SettingsWindow::SettingsWindow(const std::vector<Action>& actions,
                               const Settings::HotkeyMap& current)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      view_(new SettingsView(actions, current, this)) {
    setWindowTitle(QStringLiteral("Sketchveil shortcuts"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedSize(SettingsView::width, SettingsView::height);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    winId();
    x11::skipTaskbar(this);
}

void SettingsWindow::present() {
    show();
    raise();
    activateWindow();
    x11::flush();
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}

}  // namespace sv
