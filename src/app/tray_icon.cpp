#include "app/tray_icon.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include "shortcuts/action_table.h"
#include "toolbar/paint_kit.h"

namespace sv {

namespace {

QIcon statusIcon() {
    QPixmap menuIcon(QStringLiteral(":/MenuIcon.png"));
    if (!menuIcon.isNull()) {
        // 36 pixels shown at 18 points: sharp on a 2x panel.
        menuIcon.setDevicePixelRatio(menuIcon.width() / 18.0);
        return QIcon(menuIcon);
    }
    // The pencil, should the image be missing.
    QPixmap pencil(36, 36);
    pencil.fill(Qt::transparent);
    pencil.setDevicePixelRatio(2);
    QPainter p(&pencil);
    p.drawImage(QRectF(0, 0, 18, 18), PaintKit::icon(QStringLiteral("pencil"), Qt::white, 18, 2));
    return QIcon(pencil);
}

}  // namespace

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent),
      menu_(std::make_unique<QMenu>()),
      icon_(std::make_unique<QSystemTrayIcon>(statusIcon())) {
    icon_->setToolTip(QStringLiteral("Sketchveil"));
    const auto add = [this](const QString& title, void (TrayIcon::*signal)()) {
        QAction* a = menu_->addAction(title);
        connect(a, &QAction::triggered, this, signal);
    };
    // A menu's entries are shorter than the actions' labels.
    const auto addAction = [this](const QString& title, const char* id) {
        Q_ASSERT(findAction(id));
        QAction* a = menu_->addAction(title);
        connect(a, &QAction::triggered, this, [this, id] { emit actionTriggered(id); });
    };
    add(tr("Show toolbar and ink"), &TrayIcon::showEverythingRequested);
    addAction(tr("Hide / show ink"), "toggleOverlay");
    //: Switches between drawing and the cursor mode (clicks pass through to the apps).
    addAction(tr("Draw / cursor"), "toggleDraw");
    //: Removes all ink.
    addAction(tr("Clear"), "clear");
    menu_->addSeparator();
    //: Opens the shortcut settings window.
    add(tr("Shortcuts…"), &TrayIcon::settingsRequested);
    add(tr("Quit Sketchveil"), &TrayIcon::quitRequested);
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) menu_->popup(QCursor::pos());
            });
    icon_->show();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setNote(const std::string& note) {
    note_ = note;
    showUnavailable(unavailable_);
}

void TrayIcon::showUnavailable(const std::vector<std::string>& labels) {
    unavailable_ = labels;
    std::string tip = "Sketchveil";
    if (!labels.empty()) {
        QStringList names;
        for (const std::string& label : labels)
            names << QString::fromStdString(label);
        //: The tray icon's tooltip: %1 lists the labels of the actions whose shortcut does not
        //: work ("Undo, Clear all").
        tip = tr("Sketchveil: shortcut unavailable: %1")
                  .arg(names.join(QStringLiteral(", ")))
                  .toStdString();
    }
    if (!note_.empty()) tip += "\n" + note_;
    icon_->setToolTip(QString::fromStdString(tip));
}

}  // namespace sv
