/*
 * Measures the settings window, the toolbar tips and the tray menu of a running controller against
 * the narrowest screen, at the normal font size and a larger one. Each check compares the width a
 * widget really got with the width its text needs, and the outer size with the screen. Widgets are
 * shown and events processed before measuring, because layouts settle only then. The application
 * font is shared state, changed for each round and put back at the end.
 */
#include "l10n/layout_checks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "app/app_controller.h"
#include "shortcuts/recorder_field.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "tips/tip_controller.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv::test {

namespace {

// Only widths are compared, and on a tie the primary screen or the earlier one stays.
QScreen* smallerScreen() {
    QScreen* smallest = QGuiApplication::primaryScreen();
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->geometry().width() < smallest->geometry().width()) smallest = s;
    }
    return smallest;
}

void expectSettingsFit(AppController& controller, const QRect& screen) {
    controller.openSettings();
    SettingsWindow* window = controller.settingsWindow();
    // A failed ASSERT leaves only this helper, so the caller still goes on to restore the font.
    ASSERT_TRUE(window);
    window->fitTo(screen);
    window->show();
    QApplication::processEvents();
    SettingsView* view = window->view();
    for (const Action& a : controller.actions()) {
        const QLabel* label = view->label(a.id);
        ASSERT_TRUE(label) << a.id;
        // A wrapped label could pass the width check below in a layout that breaks its text over
        // lines, so wrapping is ruled out first.
        EXPECT_FALSE(label->wordWrap()) << a.label;
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
            << a.label << " is cut at " << label->width() << " pixels";
    }
    for (const QPushButton* b : view->findChildren<QPushButton*>()) {
        // The clear buttons are small fixed squares with a symbol.
        if (!b->isVisibleTo(window) || b->minimumWidth() == b->maximumWidth()) continue;
        EXPECT_GE(b->width(), b->sizeHint().width())
            << b->text().toStdString() << " is cut at " << b->width() << " pixels";
    }
    EXPECT_LE(window->width(), screen.width());
    // The window grows with its texts, never past the screen: the rows scroll there instead.
    EXPECT_LE(window->height() + SettingsWindow::frameAllowance.height(), screen.height());
    const QScrollArea* scroll = view->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // The lowest content position that can be brought into view: the furthest scroll offset plus
    // one viewport. With a maximum of 120 and a viewport 400 high, rows may end at 520.
    const int reach = scroll->verticalScrollBar()->maximum() + scroll->viewport()->height();
    for (const Action& a : controller.actions()) {
        const QWidget* recorder = view->recorder(a.id);
        // Mapped into the scrolled widget's own coordinates, so the result doesn't depend on the
        // current scroll position.
        const int bottom = recorder->mapTo(scroll->widget(), QPoint(0, recorder->height())).y();
        EXPECT_LE(bottom, reach) << a.label << " cannot be scrolled to";
    }
    window->close();
    QApplication::processEvents();
}

void expectTipsFit(AppController& controller, const QRect& screen) {
    const ToolbarRoot* root = controller.panel()->root();
    TipView probe;  // made now, so that it takes the current font
    for (int i = 0; i < root->controlCount(); ++i) {
        const QString tip = QString::fromStdString(root->control(i).tip);
        if (tip.isEmpty()) continue;
        EXPECT_FALSE(tip.contains(QLatin1Char('\n'))) << tip.toStdString();
        probe.setText(tip);
        EXPECT_LE(probe.sizeHint().width(), screen.width()) << tip.toStdString();
    }
}

void expectTrayMenuFits(AppController& controller, const QRect& screen) {
    QMenu* menu = controller.statusMenu();
    ASSERT_TRUE(menu);
    // Opened at the screen's far corner, as from a panel there.
    menu->popup(screen.bottomRight());
    // popup returns at once, unlike exec, so the menu's geometry is read after its events have
    // run.
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(menu->geometry()));
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_GE(menu->actionGeometry(a).width(), menu->fontMetrics().horizontalAdvance(a->text()))
            << a->text().toStdString();
    }
    menu->hide();
    QApplication::processEvents();
}

}  // namespace

void expectLayoutsFit(AppController& controller) {
    const QFont original = QApplication::font();
    const QRect screen = smallerScreen()->availableGeometry();
    // Both sizes are taken from the original font, so the factors don't multiply: 10 points gives
    // 10, then 12.5.
    for (const double factor : {1.0, 1.25}) {
        SCOPED_TRACE(factor);
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * factor);
        QApplication::setFont(font);
        expectSettingsFit(controller, screen);
        expectTipsFit(controller, screen);
        expectTrayMenuFits(controller, screen);
    }
    QApplication::setFont(original);
}

}  // namespace sv::test
