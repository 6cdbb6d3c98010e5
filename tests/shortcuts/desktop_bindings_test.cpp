// Key bindings of the desktop's own that run --action: their key text for each desktop, and
// GNOME's list of custom shortcuts, of which only ours may ever change.
#include "shortcuts/desktop_bindings.h"

#include <gtest/gtest.h>

namespace sv::desktop {
namespace {

// Letters come out in lower case for both desktops, while named keys take their X keysym name with
// its own capitals: PageDown becomes Next, Enter becomes Return and - becomes minus. Modifiers
// differ more: Alt+Cmd is mod1+mod4 for sway but <Alt><Super> for GNOME.
TEST(DesktopBindings, KeysInEachDesktopsWords) {
    const struct {
        const char* shortcut;
        const char* sway;
        const char* gnome;
    } rows[] = {
        {"Ctrl+Shift+D", "ctrl+shift+d", "<Control><Shift>d"},
        {"Ctrl+Shift+1", "ctrl+shift+1", "<Control><Shift>1"},
        {"Ctrl+Shift+Up", "ctrl+shift+Up", "<Control><Shift>Up"},
        {"Ctrl+Shift+Space", "ctrl+shift+space", "<Control><Shift>space"},
        {"Alt+Cmd+F5", "mod1+mod4+F5", "<Alt><Super>F5"},
        {"Ctrl+-", "ctrl+minus", "<Control>minus"},
        {"Shift+PageDown", "shift+Next", "<Shift>Next"},
        {"Ctrl+Enter", "ctrl+Return", "<Control>Return"},
        {"Ctrl+Backspace", "ctrl+BackSpace", "<Control>BackSpace"},
        {"Ctrl+`", "ctrl+grave", "<Control>grave"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shortcut);
        const auto hotkey = Hotkey::parse(r.shortcut);
        // Stops the test before an empty optional is dereferenced below, so the rows after a
        // shortcut that fails to parse are not checked.
        ASSERT_TRUE(hotkey);
        EXPECT_EQ(swayKeys(*hotkey), r.sway);
        EXPECT_EQ(gnomeAccelerator(*hotkey), r.gnome);
    }
}

TEST(DesktopBindings, SwayLinesSkipActionsWithoutAUsableShortcut) {
    // The empty text and the text that does not parse each yield no line, and the others keep
    // their order: four bindings give two lines.
    const std::vector<Binding> bindings{
        {"toggleOverlay", "Show / hide ink", "Ctrl+Shift+D"},
        {"pen", "Pen", ""},
        {"undo", "Undo", "not a shortcut"},
        {"redo", "Redo", "Ctrl+Shift+Y"},
    };
    // The expected vector stands in parentheses because the commas inside its braces would
    // otherwise split the macro's arguments.
    EXPECT_EQ(
        swayLines(bindings, "sketchveil"),
        (std::vector<std::string>{"bindsym ctrl+shift+d exec sketchveil --action toggleOverlay",
                                  "bindsym ctrl+shift+y exec sketchveil --action redo"}));
    // A program path that the shell would split is quoted.
    EXPECT_EQ(swayLines({bindings[0]}, "/opt/my apps/sketchveil").front(),
              "bindsym ctrl+shift+d exec '/opt/my apps/sketchveil' --action toggleOverlay");
    // A single quote cannot be escaped inside single quotes, so the word closes its quotes, adds
    // \' and opens them again; the doubled backslash here is only C++ escaping.
    EXPECT_EQ(shellWord("it's"), "'it'\\''s'");
}

// Which desktop runs decides which of its own ways is offered. sway and weston started from a
// console set no desktop variable: the owner of the Wayland socket says it then.
TEST(DesktopBindings, TheDesktopFromWhatTheSessionSays) {
    // The hints are filled by position: the desktop variable, which may be a list split by colons,
    // the session's desktop, whether sway's socket is there, and the name of the display's owner.
    // Keep that order when adding rows, since swapped texts would still compile.
    const struct {
        const char* name;
        DesktopHints hints;
        Desktop desktop;
    } rows[] = {
        {"nothing", {"", "", false, ""}, Desktop::other},
        {"GNOME among others", {"ubuntu:GNOME", "", false, ""}, Desktop::gnome},
        {"sway in any case", {"Sway", "", false, ""}, Desktop::sway},
        {"weston", {"weston", "", false, ""}, Desktop::weston},
        {"an unknown desktop", {"KDE", "", false, ""}, Desktop::other},
        {"the session's desktop", {"", "weston", false, ""}, Desktop::weston},
        {"sway's socket", {"", "", true, ""}, Desktop::sway},
        {"weston owns the display", {"", "", false, "weston"}, Desktop::weston},
        {"sway owns the display", {"", "", false, "sway"}, Desktop::sway},
        {"GNOME Shell owns the display", {"", "", false, "gnome-shell"}, Desktop::gnome},
        {"an unknown compositor", {"", "", false, "kwin_wayland"}, Desktop::other},
        {"the variable before the owner", {"GNOME", "", false, "weston"}, Desktop::gnome},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(desktopOf(r.hints), r.desktop);
    }
}

// weston binds no key to a command: a launcher on its panel runs the one that matters most.
TEST(DesktopBindings, WestonGetsAPanelLauncherAndNoKeyBinding) {
    // No bindings are passed in: the launcher's action is fixed, and the two arguments fill only
    // the program and the icon.
    const auto lines = westonLauncherLines("sketchveil", "/usr/share/icons/sketchveil.png");
    EXPECT_EQ(lines, (std::vector<std::string>{"[launcher]", "icon=/usr/share/icons/sketchveil.png",
                                               "path=sketchveil --action toggleOverlay"}));
}

TEST(DesktopBindings, GnomeListKeepsEveryShortcutThatIsNotOurs) {
    const std::string prefix(gnomeListPath);
    const std::vector<Binding> bindings{{"toggleOverlay", "Show / hide ink", "Ctrl+Shift+D"},
                                        {"pen", "Pen", "Ctrl+Shift+1"}};
    const auto ours = gnomeEntries(bindings, "sketchveil");
    // Must hold before the entries are indexed below.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].path, prefix + "sketchveil-toggleOverlay/");
    EXPECT_EQ(ours[0].command, "sketchveil --action toggleOverlay");
    EXPECT_EQ(ours[0].binding, "<Control><Shift>d");
    EXPECT_EQ(ours[0].name, "Sketchveil: Show / hide ink");

    // The user's own, ours from an earlier add (one of them for an action that has no key
    // now), and look-alikes that are not ours.
    const std::vector<std::string> current{
        prefix + "custom0/",
        prefix + "sketchveil-undo/",
        prefix + "sketchveil-toggleOverlay/",
        prefix + "sketchveil-pen/extra/",
        prefix + "sketchveil/",
        "/elsewhere/sketchveil-pen/",
        prefix + "custom1/",
    };
    // An entry is ours only if the list's prefix is followed by "sketchveil-", one id and the
    // closing slash. A further path level, a name without the hyphen and id, or another prefix
    // makes it someone else's.
    const std::vector<std::string> others{prefix + "custom0/", prefix + "sketchveil-pen/extra/",
                                          prefix + "sketchveil/", "/elsewhere/sketchveil-pen/",
                                          prefix + "custom1/"};
    EXPECT_EQ(withoutOurs(current), others);
    // Ours are all removed and then appended in the order of the bindings, so toggleOverlay moves
    // from the middle to the end, the old undo entry goes, and the others keep their order.
    std::vector<std::string> added = others;
    added.push_back(prefix + "sketchveil-toggleOverlay/");
    added.push_back(prefix + "sketchveil-pen/");
    EXPECT_EQ(withOurs(current, ours), added);
    EXPECT_EQ(withOurs(withOurs(current, ours), ours), added) << "adding twice duplicated";
}

// Text that is not a list gives no value rather than an empty list; taking it for empty would lose
// the user's shortcuts once a new list was written from it.
TEST(DesktopBindings, StringListsAsGsettingsPrintsAndTakesThem) {
    const struct {
        const char* text;
        std::optional<std::vector<std::string>> list;
    } rows[] = {
        {"@as []\n", std::vector<std::string>{}},
        {"[]", std::vector<std::string>{}},
        {"['/a/', '/b/']\n", std::vector<std::string>{"/a/", "/b/"}},
        {"[\"/a/\"]", std::vector<std::string>{"/a/"}},
        {"['it\\'s']", std::vector<std::string>{"it's"}},
        {"", std::nullopt},
        {"['/a/'", std::nullopt},
        {"['/a/' '/b/']", std::nullopt},
        {"No such schema", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(parseStringList(r.text), r.list);
        if (r.list) {
            // Compares lists, not texts, because formatting settles on one spelling: "[]" comes
            // back as "@as []" and double quotes become single ones.
            EXPECT_EQ(parseStringList(formatStringList(*r.list)), r.list);
        }
    }
    // An empty list shows no element type, so the GVariant text has to name it: "as" is an array
    // of strings.
    EXPECT_EQ(formatStringList({}), "@as []");
    EXPECT_EQ(formatStringList({"/a/", "/b/"}), "['/a/', '/b/']");
}

}  // namespace
}  // namespace sv::desktop
