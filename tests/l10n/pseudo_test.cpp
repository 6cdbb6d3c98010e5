// A pseudo-language: a translator that wraps every text of ours in ⟦ ⟧ and makes it 40% longer.
// Whatever the toolbar's tips, the tray and the settings window show outside the brackets,
// other than key names, never went through the translation functions; and the layouts must
// hold with texts that long.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTranslator>

#include "app/app_controller.h"
#include "l10n/layout_checks.h"
#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/hotkey.h"
#include "shortcuts/recorder_field.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {
namespace {

class PseudoTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        // Only our own texts: Qt's keep their English, or their real translation.
        if (!QByteArrayView(context).startsWith("sv::")) return {};
        const QString text = QString::fromUtf8(source);
        return QStringLiteral("⟦") + text + QString(text.size() * 2 / 5, QLatin1Char('~')) +
               QStringLiteral("⟧");
    }
    bool isEmpty() const override { return false; }
};

class PseudoLanguage : public test::ControllerFixture {
protected:
    void SetUp() override {
        QCoreApplication::installTranslator(&pseudo);
        make();
        // Every note the window can show: a shortcut that does not work, the desktop's keys.
        hotkeys->refuse = {*Hotkey::parse("Ctrl+Shift+C")};
        hotkeys->desktop = std::map<std::string, std::string>{{"pen", "Meta+P"}};
        hotkeys->configurable = true;
        started();
    }
    void TearDown() override {
        controller.reset();
        QCoreApplication::removeTranslator(&pseudo);
    }

    // What is left of `shown` without the pseudo-translated parts and the shortcuts: a text
    // that went through the translation functions leaves no letter.
    QString untranslated(QString shown) const {
        static const QRegularExpression innermost(QStringLiteral("⟦[^⟦⟧]*⟧"));
        while (shown.contains(innermost))
            shown.remove(innermost);
        for (const auto& [id, keys] : controller->settings().hotkeys)
            shown.remove(QString::fromStdString(keys));
        shown.remove(QStringLiteral("Meta+P"));
        static const QRegularExpression letter(QStringLiteral("\\p{L}"));
        return shown.contains(letter) ? shown : QString();
    }

    void expectTranslated(const QString& shown, const std::string& where) const {
        EXPECT_EQ(untranslated(shown), QString()) << where << ": " << shown.toStdString();
    }

    PseudoTranslator pseudo;
};

TEST_F(PseudoLanguage, NoEnglishLeftInTipsTrayOrSettings) {
    ToolbarRoot* root = controller->panel()->root();
    int tips = 0;
    for (int i = 0; i < root->controlCount(); ++i) {
        const std::string tip = root->control(i).tip;
        if (tip.empty()) continue;
        ++tips;
        expectTranslated(QString::fromStdString(tip), "tip");
    }
    EXPECT_GT(tips, 20);

    for (QAction* a : controller->statusMenu()->actions()) {
        if (!a->isSeparator()) expectTranslated(a->text(), "tray menu");
    }
    expectTranslated(controller->statusItem()->toolTip(), "tray tooltip");

    controller->openSettings();
    SettingsWindow* window = controller->settingsWindow();
    ASSERT_TRUE(window);
    window->view()->set("redo", "Ctrl+Shift+Z");  // a conflict's message
    window->show();
    QApplication::processEvents();
    expectTranslated(window->windowTitle(), "window title");
    int labels = 0;
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
        ++labels;
        expectTranslated(l->text(), "label");
    }
    // The rows, the heading, the introduction, the desktop's note and its keys, the message.
    EXPECT_GT(labels, 2 * int(controller->actions().size()));
    for (const QPushButton* b : window->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(window)) continue;
        // The clear buttons show a cross drawn as "x": a symbol, not a word. Their tip says
        // what they do.
        if (b->text() != QLatin1String("x")) expectTranslated(b->text(), "button");
        if (!b->toolTip().isEmpty()) expectTranslated(b->toolTip(), "button tip");
    }
    for (const RecorderField* r : window->findChildren<RecorderField*>())
        expectTranslated(r->placeholderText(), "shortcut field");
    window->close();
    QApplication::processEvents();
}

// The section a Wayland session adds to the settings window, for a desktop with a
// configuration file: its note and its button (the lines to paste are the desktop's syntax).
TEST_F(PseudoLanguage, NoEnglishLeftInTheDesktopBindingsSection) {
    DesktopBindingsSection section(
        DesktopBindingsSection::Desktop::configFile,
        [] {
            return std::vector<desktop::Binding>{{"pen", "Pen", "Ctrl+Shift+1"}};
        },
        "sketchveil");
    for (const QLabel* l : section.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) expectTranslated(l->text(), "label");
    }
    for (QPushButton* b : section.findChildren<QPushButton*>()) {
        expectTranslated(b->text(), "button");
        b->click();
    }
    // What a click says.
    for (const QLabel* l : section.findChildren<QLabel*>()) {
        if (!l->text().isEmpty()) expectTranslated(l->text(), "label after a click");
    }
}

TEST_F(PseudoLanguage, LayoutsHoldWithLongerTexts) {
    test::expectLayoutsFit(*controller);
}

}  // namespace
}  // namespace sv
