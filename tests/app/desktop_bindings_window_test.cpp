// The settings window offers the desktop's own key bindings exactly where the shortcuts are X
// key grabs inside a Wayland session, in the way of the desktop that runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>

#include "shortcuts/bindings_offer.h"
#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"

namespace sv {
namespace {

// Every action of the table has a default key.
const std::size_t keyed = Settings::defaultHotkeys().size();

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    void set(const char* name, const char* value) {
        saved_.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (std::get<2>(*it)) {
                qputenv(std::get<0>(*it), std::get<1>(*it));
            } else {
                qunsetenv(std::get<0>(*it));
            }
        }
    }

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> saved_;
};

class DesktopBindingsWindow : public test::ControllerFixture {
protected:
    DesktopBindingsSection* openSection() {
        started();
        controller->openSettings();
        return controller->settingsWindow()->view()->findChild<DesktopBindingsSection*>();
    }
    // A session of `desktop` (Wayland unless `type` says otherwise) as its variables say it,
    // with nothing of the desktop the tests run in: no socket that tells the compositor.
    void waylandSession(const char* desktop, const char* type = "wayland") {
        env.set("XDG_SESSION_TYPE", type);
        env.set("XDG_CURRENT_DESKTOP", desktop);
        env.set("XDG_SESSION_DESKTOP", nullptr);
        env.set("SWAYSOCK", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
    }
    // The offer's window while it is shown.
    static BindingsOffer* offer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* o = qobject_cast<BindingsOffer*>(w); o && o->isVisible()) return o;
        }
        return nullptr;
    }
    Environment env;
};

TEST_F(DesktopBindingsWindow, SwayGetsTheLinesToPasteAndTheTrayPointsThere) {
    env.set("XDG_SESSION_TYPE", "wayland");
    env.set("XDG_CURRENT_DESKTOP", "sway");
    DesktopBindingsSection* section = openSection();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->desktop(), DesktopBindingsSection::Desktop::configFile);
    EXPECT_TRUE(section->note()->text().contains("only while an X window has the keyboard focus"));
    ASSERT_TRUE(section->lines());
    const QStringList lines = section->lines()->toPlainText().split('\n');
    EXPECT_EQ(lines.size(), qsizetype(keyed));
    const QString program = QString::fromStdString(DesktopBindingsSection::programName());
    EXPECT_TRUE(lines.contains("bindsym ctrl+shift+d exec " + program + " --action toggleOverlay"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("bindsym ctrl+shift+Up exec " + program + " --action sizeUp"));
    EXPECT_TRUE(controller->statusItem()->toolTip().contains("only while an X window"));

    // A shortcut cleared and saved drops its line when the window opens again.
    auto saved = controller->settings().hotkeys;
    saved["toggleOverlay"] = "";
    controller->settingsWindow()->close();
    controller->setHotkeys(saved);
    section = openSection();
    ASSERT_TRUE(section);
    EXPECT_FALSE(section->lines()->toPlainText().contains("toggleOverlay"));
    // Opening it again does not add a second section.
    controller->openSettings();
    EXPECT_EQ(controller->settingsWindow()->view()->findChildren<DesktopBindingsSection*>().size(),
              1);
}

// weston cannot bind a key to a command: the section says what works there, and offers no
// lines that would do nothing.
TEST_F(DesktopBindingsWindow, WestonGetsWhatWorksThereAndNoKeyBindings) {
    waylandSession("weston");
    DesktopBindingsSection* section = openSection();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->desktop(), DesktopBindingsSection::Desktop::weston);
    const QString note = section->note()->text();
    EXPECT_TRUE(note.contains("weston cannot let a key run them")) << note.toStdString();
    EXPECT_TRUE(note.contains("toolbar")) << note.toStdString();
    EXPECT_TRUE(note.contains("~/.config/weston.ini")) << note.toStdString();
    ASSERT_TRUE(section->lines());
    const QString lines = section->lines()->toPlainText();
    EXPECT_FALSE(lines.contains("bindsym")) << lines.toStdString();
    const QString program = QString::fromStdString(DesktopBindingsSection::programName());
    EXPECT_TRUE(lines.startsWith("[launcher]\nicon=")) << lines.toStdString();
    EXPECT_TRUE(lines.endsWith("\npath=" + program + " --action toggleOverlay"))
        << lines.toStdString();
    section->copyButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines);
    EXPECT_TRUE(controller->statusItem()->toolTip().contains("only while an X window"));
}

TEST_F(DesktopBindingsWindow, GnomeGetsButtons) {
    env.set("XDG_SESSION_TYPE", "wayland");
    env.set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    DesktopBindingsSection* section = openSection();
    ASSERT_TRUE(section);
    EXPECT_EQ(section->desktop(), DesktopBindingsSection::Desktop::gnome);
    ASSERT_TRUE(section->addButton());
    ASSERT_TRUE(section->removeButton());
    EXPECT_FALSE(section->lines());
}

// X11 sessions keep their grabs, and a desktop that owns the keys (the portal) its own way.
TEST_F(DesktopBindingsWindow, NoneWhereTheShortcutsWorkEverywhere) {
    const struct {
        const char* name;
        const char* session;
        bool portal;
    } rows[] = {{"X11", "x11", false}, {"Wayland with the portal", "wayland", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Environment local;
        local.set("XDG_SESSION_TYPE", r.session);
        local.set("WAYLAND_DISPLAY", nullptr);
        make();
        if (r.portal) hotkeys->desktop = std::map<std::string, std::string>{};
        EXPECT_FALSE(openSection());
        EXPECT_EQ(controller->statusItem()->toolTip(), "Sketchveil");
    }
}

// The first start in a GNOME or sway session whose shortcuts are X key grabs tells the user at
// once that they are dead while a native window has the focus, and offers the desktop's own
// bindings; the settings remember it, so that the next start does not ask again.
TEST_F(DesktopBindingsWindow, TheFirstStartOffersTheDesktopsBindingsOnce) {
    const struct {
        const char* desktop;
        const char* action;
    } rows[] = {{"ubuntu:GNOME", "Add to GNOME's shortcuts"}, {"sway", "Copy lines for sway"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.desktop);
        waylandSession(r.desktop);
        config.write(config.settingsPath(), "{}");
        make(true);
        BindingsOffer* shown = offer();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(shown->isModal());
        EXPECT_EQ(shown->actionButton()->text(), r.action);
        EXPECT_TRUE(
            shown->note()->text().contains("only while an X window has the keyboard focus"));
        EXPECT_TRUE(onDisk().desktopBindingsOffered);

        shown->closeButton()->click();
        EXPECT_FALSE(offer());
        make(true);
        EXPECT_FALSE(offer()) << "offered again after Not now";
        // The settings window still offers the desktop's bindings.
        controller->openSettings();
        EXPECT_TRUE(controller->settingsWindow()->view()->findChild<DesktopBindingsSection*>());
        controller->settingsWindow()->close();
    }
}

TEST_F(DesktopBindingsWindow, NoOfferWhereItWouldNotHelp) {
    const struct {
        const char* name;
        const char* session;
        const char* desktop;
        bool portal;
        const char* settings;
    } rows[] = {
        {"X11", "x11", "GNOME", false, "{}"},
        {"weston", "wayland", "weston", false, "{}"},
        {"an unknown desktop", "wayland", "Hyprland", false, "{}"},
        {"KDE with the portal", "wayland", "KDE", true, "{}"},
        {"offered before", "wayland", "GNOME", false, R"({"desktopBindingsOffered": true})"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        waylandSession(r.desktop, r.session);
        config.write(config.settingsPath(), r.settings);
        make();
        if (r.portal) hotkeys->desktop = std::map<std::string, std::string>{};
        started();
        EXPECT_FALSE(offer());
        EXPECT_EQ(onDisk().desktopBindingsOffered, std::string(r.name) == "offered before");
    }
}

TEST_F(DesktopBindingsWindow, TheOffersCopyGivesSwaysLines) {
    waylandSession("sway");
    make(true);
    BindingsOffer* shown = offer();
    ASSERT_TRUE(shown);
    shown->actionButton()->click();
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), qsizetype(keyed));
    const QString program = QString::fromStdString(DesktopBindingsSection::programName());
    EXPECT_TRUE(lines.contains("bindsym ctrl+shift+d exec " + program + " --action toggleOverlay"))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(shown->status()->text().contains("~/.config/sway/config"));
    EXPECT_EQ(shown->closeButton()->text(), "Close");
    EXPECT_TRUE(shown->isVisible());
}

// The offer's button writes GNOME's settings as the settings window's does: a stand-in
// gsettings on PATH logs what it is asked.
TEST_F(DesktopBindingsWindow, TheOffersAddWritesGnomesShortcuts) {
    QTemporaryDir bin;
    const QString calledFile = bin.path() + "/calls";
    QFile script(bin.path() + "/gsettings");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\necho \"$*\" >> '") + QFile::encodeName(calledFile) +
                 "'\n[ \"$1\" = get ] && echo \"['/org/other/']\"\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    waylandSession("GNOME");
    env.set("PATH", (bin.path() + ":" + qEnvironmentVariable("PATH")).toLocal8Bit());
    make(true);
    BindingsOffer* shown = offer();
    ASSERT_TRUE(shown);
    shown->actionButton()->click();
    const QDeadlineTimer deadline(30000);
    while (!shown->status()->text().startsWith("Added") && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(shown->status()->text().startsWith("Added"))
        << shown->status()->text().toStdString();
    QFile calls(calledFile);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(calls.readAll());
    const QString program = QString::fromStdString(DesktopBindingsSection::programName());
    const QString command = QString::fromStdString(
        desktop::quoted(desktop::shellWord(program.toStdString()) + " --action toggleOverlay"));
    EXPECT_TRUE(
        written.contains("custom-keybinding:/org/gnome/settings-daemon/plugins/media-keys/"
                         "custom-keybindings/sketchveil-toggleOverlay/ command " +
                         command))
        << written.toStdString();
    // The user's own entry stays first in the list.
    EXPECT_TRUE(
        written.contains("custom-keybindings ['/org/other/', "
                         "'/org/gnome/settings-daemon/plugins/media-keys/"
                         "custom-keybindings/sketchveil-"))
        << written.toStdString();
    EXPECT_EQ(shown->closeButton()->text(), "Close");
}

}  // namespace
}  // namespace sv
