// The settings window offers the desktop's own key bindings exactly where the shortcuts are X
// key grabs inside a Wayland session, in the way of the desktop that runs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>

#include "shortcuts/desktop_bindings_section.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"

namespace sv {
namespace {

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
    EXPECT_EQ(lines.size(), 17);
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

}  // namespace
}  // namespace sv
