// The real program's tray icon, docked in tint2 on a private X server, its menu and the shortcut
// settings window it opens: clicked and typed into as a user would, checked by pixels, windows,
// key grabs and the settings file.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <QString>
#include <algorithm>

#include "e2e_fixture.h"
#include "shortcuts/action_table.h"

namespace sv::e2e {
namespace {

// The tray menu's entries, top to bottom (a separator comes before the settings).
enum class Item { showEverything, toggleInk, toggleDraw, clear, shortcuts, quit };
constexpr int itemCount = 6;

constexpr std::uint16_t ctrlShift = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT;

// Rows of text in a light picture, as [first, last] pairs of y: a menu's entries, one per row.
std::vector<std::pair<int, int>> textRows(const Image& image) {
    const auto dark = [](std::uint32_t p) {
        const Color c = Color::of(p);
        return c.r < 0x60 && c.g < 0x60 && c.b < 0x60;
    };
    std::vector<std::pair<int, int>> rows;
    const Rect& a = image.area;
    for (int y = a.y; y < a.y + a.h; ++y) {
        // The frame's edges are not text.
        if (image.countIn({a.x + 3, y, a.w - 6, 1}, dark) == 0) continue;
        // A gap of a pixel or two inside a line of text (the dot of an i) joins the line.
        if (!rows.empty() && y - rows.back().second <= 3) {
            rows.back().second = y;
        } else {
            rows.push_back({y, y});
        }
    }
    return rows;
}

class TrayTest : public SessionTest {
protected:
    static void SetUpTestSuite() {
        startSession(1920, 1080);
        if (!session_) return;
        try {
            session_->startTrayHost();
        } catch (const std::exception& e) {
            sessionError_ = e.what();
            session_.reset();
        }
    }
    static void TearDownTestSuite() { stopSession(); }

    // Clicks must reach the tray panel, which the overlays cover while drawing.
    void cursorMode() {
        const xcb_window_t overlay = x().viewableOverlays().front().id;
        x().ctrlShift(XK_0);
        ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
            << "Ctrl+Shift+0 kept drawing";
    }

    bool ownWindow(xcb_window_t w) {
        return x().cardinalProperty(w, "_NET_WM_PID") ==
               static_cast<std::uint32_t>(program().pid());
    }

    // The program's icon: a window it made, embedded by the tray host into a window of its own.
    std::optional<xcb_window_t> trayIcon() {
        for (xcb_window_t w : x().descendants(x().root())) {
            if (x().parent(w) == x().root() || !x().hasProperty(w, "_XEMBED_INFO") || !ownWindow(w))
                continue;
            if (x().info(w).viewable) return w;
        }
        return std::nullopt;
    }

    bool insideTint2(xcb_window_t w) {
        for (xcb_window_t p = x().parent(w); p != XCB_WINDOW_NONE && p != x().root();
             p = x().parent(p)) {
            if (x().title(p) == "tint2") return true;
        }
        return false;
    }

    ::testing::AssertionResult iconRect(Rect& out) {
        std::optional<xcb_window_t> icon;
        if (!eventually([&] { return (icon = trayIcon()).has_value(); })) {
            return ::testing::AssertionFailure() << "the tray icon never docked";
        }
        out = x().rootGeometry(*icon);
        return ::testing::AssertionSuccess();
    }

    // The open menu: a pop-up of the program's above everything.
    std::optional<Rect> menuRect() {
        for (xcb_window_t w : x().rootChildren()) {
            const WindowInfo info = x().info(w);
            if (info.viewable && info.overrideRedirect && info.geometry.w > 40 &&
                x().title(w) == "Sketchveil" && ownWindow(w)) {
                return info.geometry;
            }
        }
        return std::nullopt;
    }

    // Clicks the icon and waits until the menu shows all its entries; returns where they are.
    ::testing::AssertionResult openMenu(Rect& menu, std::vector<std::pair<int, int>>& rows) {
        Rect icon;
        if (auto r = iconRect(icon); !r) return r;
        x().click({icon.x + icon.w / 2, icon.y + icon.h / 2});
        const bool shown = eventually([&] {
            const auto m = menuRect();
            if (!m) return false;
            menu = *m;
            rows = textRows(x().grab(menu));
            return rows.size() == itemCount;
        });
        if (shown) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "no menu of " << itemCount << " entries after a click on the icon ("
               << rows.size() << " rows of text in " << toString(menu) << ")";
    }

    void click(const Rect& menu, const std::vector<std::pair<int, int>>& rows, Item item) {
        const auto& [top, bottom] = rows[static_cast<std::size_t>(item)];
        x().click({menu.x + menu.w / 2, (top + bottom) / 2});
        ASSERT_TRUE(eventually([&] { return !menuRect(); })) << "the menu stayed open";
        x().moveTo(rest);
    }

    void choose(Item item) {
        Rect menu;
        std::vector<std::pair<int, int>> rows;
        ASSERT_TRUE(openMenu(menu, rows));
        ASSERT_NO_FATAL_FAILURE(click(menu, rows, item));
    }
};

TEST_F(TrayTest, IconSitsInTheTrayAndItsMenuHidesShowsAndClearsTheInk) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<Pt> along = path({300, 500}, {900, 500}, 100);
    x().drag(path({300, 500}, {900, 500}));
    ASSERT_TRUE(inkEventually(along, 0));
    ASSERT_NO_FATAL_FAILURE(cursorMode());

    Rect icon;
    ASSERT_TRUE(iconRect(icon));
    const auto iconWindow = trayIcon();
    ASSERT_TRUE(iconWindow);
    EXPECT_TRUE(insideTint2(*iconWindow)) << "the icon is not in tint2's panel";
    EXPECT_TRUE(icon.x >= 1920 - 240 && icon.y >= 1080 - 32 && icon.x + icon.w <= 1920 &&
                icon.y + icon.h <= 1080)
        << "the icon is at " << toString(icon) << ", not in the panel in the lower right corner";

    ASSERT_NO_FATAL_FAILURE(choose(Item::toggleInk));
    EXPECT_TRUE(eventually([&] { return x().viewableOverlays().empty(); }))
        << "overlays after hiding: " << describe(x().overlays());
    EXPECT_TRUE(desktopEventually(along, 5));

    Rect menu;
    std::vector<std::pair<int, int>> rows;
    ASSERT_TRUE(openMenu(menu, rows));
    const int left = std::min(menu.x, icon.x) - 16, top = std::min(menu.y, icon.y) - 16;
    const int right = std::min(1920, std::max(menu.x + menu.w, icon.x + icon.w) + 16);
    const int bottom = std::min(1080, std::max(menu.y + menu.h, icon.y + icon.h) + 16);
    EXPECT_TRUE(x().grab({left, top, right - left, bottom - top})
                    .toQImage()
                    .save(QString::fromStdString(artifact("tray-menu.png")), "PNG"));
    ASSERT_NO_FATAL_FAILURE(click(menu, rows, Item::clear));

    ASSERT_NO_FATAL_FAILURE(choose(Item::toggleInk));
    ASSERT_TRUE(program().waitForOverlays({x().screenRect()}))
        << "overlays: " << describe(x().overlays());
    EXPECT_TRUE(desktopEventually(along, 5)) << "the ink is back after Clear";
}

// While drawing, the ink covers the panel and the tray: the menu that brings everything back
// must still open, and the panel's strip still takes the ink of a stroke that starts elsewhere.
TEST_F(TrayTest, IconOpensItsMenuWhileDrawingAndInkCrossesThePanel) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect icon;
    ASSERT_TRUE(iconRect(icon));
    const Pt centre{icon.x + icon.w / 2, icon.y + icon.h / 2};

    const Pt from{icon.x - 60, 700}, to{icon.x - 60, 1072};
    x().drag(path(from, to));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path(from, to, 20), 0)) << "the stroke into the panel does not show";

    ASSERT_TRUE(inkLeavesClear(centre)) << "on the tray icon at " << toString(icon);
    Rect menu;
    std::vector<std::pair<int, int>> rows;
    ASSERT_TRUE(openMenu(menu, rows));
    EXPECT_FALSE(inkNow({centre}, 6)) << "the click on the icon left ink";
    ASSERT_NO_FATAL_FAILURE(click(menu, rows, Item::showEverything));
    EXPECT_FALSE(inkNow({centre}, 6)) << "the click on the icon left ink";
    EXPECT_TRUE(inkEventually(path(from, to, 20), 0)) << "the stroke went";
}

TEST_F(TrayTest, ShortcutsWindowHoldsNoShortcutsAndSavesANewOne) {
    TestWindow other(x(), {1300, 150, 400, 200}, "another application");
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(cursorMode());
    KeyGrabber probe(session().display());

    ASSERT_NO_FATAL_FAILURE(choose(Item::shortcuts));
    std::optional<xcb_window_t> window;
    ASSERT_TRUE(eventually([&] { return (window = settingsWindow()).has_value(); }))
        << "no settings window";
    EXPECT_TRUE(eventually([&] { return !probe.heldByOthers(XK_t, ctrlShift); }))
        << "the program still holds Ctrl+Shift+T while the settings window is open";

    // Another application has the keyboard: the box shortcut is a key press for it, nothing else.
    // The window manager gives the new settings window the focus; a click before it has done so
    // would lose the focus to it again.
    ASSERT_TRUE(eventually([&] {
        return x().topLevelOf(x().inputFocus()) == x().topLevelOf(*window);
    })) << "the settings window never got the focus";
    x().click(other.centre());
    ASSERT_TRUE(eventually([&] { return x().inputFocus() == other.id(); }))
        << "the test window did not get focus";
    const xcb_keycode_t six = x().keycode(XK_6);
    x().ctrlShift(XK_6);
    EXPECT_TRUE(x().waitForEvent([&](const xcb_generic_event_t& e) {
        return other.isKeyPress(e) &&
               reinterpret_cast<const xcb_key_press_event_t&>(e).detail == six;
    })) << "Ctrl+Shift+6 did not reach the focused window";

    // A fixed-size tool window: its title bar has only the close button (what it asks for in
    // the Motif hints: title, border and menu; moving and closing), and the window manager
    // offers no maximising or resizing.
    const auto motif = x().cardinalListProperty(*window, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_EQ(motif[0] & 3u, 3u);     // functions and decorations given
    EXPECT_EQ(motif[1] & 0x19u, 0u);  // no resize (2 is not asked either), minimise, maximise
    EXPECT_EQ(motif[2] & 0x61u, 0u);  // no minimise or maximise button, not "all"
    EXPECT_TRUE(eventually([&] {
        const auto allowed = x().atomListProperty(*window, "_NET_WM_ALLOWED_ACTIONS");
        const auto has = [&](const char* a) {
            return std::find(allowed.begin(), allowed.end(), a) != allowed.end();
        };
        return has("_NET_WM_ACTION_CLOSE") && !has("_NET_WM_ACTION_MAXIMIZE_HORZ") &&
               !has("_NET_WM_ACTION_MAXIMIZE_VERT") && !has("_NET_WM_ACTION_RESIZE");
    })) << "allowed actions of the settings window: "
        << [&] {
               std::string all;
               for (const auto& a : x().atomListProperty(*window, "_NET_WM_ALLOWED_ACTIONS"))
                   all += a + " ";
               return all;
           }();

    // The recorders are the white fields of the rows, one per command in table order.
    const Rect client = x().rootGeometry(*window);
    ASSERT_GE(client.w, 440);  // wider when a label needs it
    ASSERT_GE(client.h, 640);  // taller when its notes need it
    std::vector<Rect> fields;
    ASSERT_TRUE(recorderFields(client, fields));
    const auto fieldOf = [&](std::string_view id) {
        return fields[std::size_t(findAction(id) - actionTable().data())];
    };
    const Rect penField = fieldOf("pen"), redoField = fieldOf("redo");

    x().click(fieldPoint(penField));
    ASSERT_TRUE(eventually([&] { return x().inputFocus() != other.id(); }))
        << "the settings window got no focus";
    x().ctrlShift(XK_k);

    // A combination another row has: refused with a red line that says so.
    x().click(fieldPoint(redoField));
    x().ctrlShift(XK_z);
    const auto red = [](std::uint32_t p) {
        const Color c = Color::of(p);
        return c.r > 0xd0 && c.g < 0x90 && c.b < 0x90;
    };
    EXPECT_TRUE(eventually([&] { return x().grab(client).count(red) > 30; }))
        << "no red message in the window";
    const Rect frame = x().info(x().topLevelOf(*window)).geometry;
    EXPECT_TRUE(x().grab(frame).toQImage().save(
        QString::fromStdString(artifact("settings-conflict.png")), "PNG"));

    // Save is the last button of the bottom row; the window grew to make room for the message.
    x().click(savePoint(x().rootGeometry(*window)));
    EXPECT_TRUE(eventually([&] { return !settingsWindow(); }))
        << "the settings window stayed open after Save";
    EXPECT_TRUE(eventually([&] { return savedShortcut("pen") == "Ctrl+Shift+K"; }))
        << "settings file: " << readFile(program().settingsPath());
    EXPECT_EQ(savedShortcut("redo"), "Ctrl+Shift+Y");

    ASSERT_TRUE(eventually([&] { return probe.heldByOthers(XK_k, ctrlShift); }))
        << "the program did not take Ctrl+Shift+K after Save";
    EXPECT_FALSE(probe.heldByOthers(XK_1, ctrlShift))
        << "the program still holds the pen's old Ctrl+Shift+1";

    // The box shortcut pressed while the window was open changed nothing: back to drawing, it
    // is still the pen.
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    x().ctrlShift(XK_space);
    ASSERT_TRUE(eventually([&] { return !x().inputShapeEmpty(overlay); }))
        << "Ctrl+Shift+Space did not draw";
    x().drag(path({300, 300}, {700, 600}, 10));
    EXPECT_TRUE(inkEventually({{500, 450}})) << "not a freehand stroke";

    ASSERT_TRUE(switchTool(XK_6));
    ASSERT_TRUE(switchTool(XK_k));
    x().drag(path({1000, 300}, {1400, 600}, 10));
    EXPECT_TRUE(inkEventually({{1200, 450}})) << "Ctrl+Shift+K did not choose the pen";
}

TEST_F(TrayTest, QuitInTheMenuEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(cursorMode());
    ASSERT_NO_FATAL_FAILURE(choose(Item::quit));
    const auto status = program().waitForExit(5s);
    ASSERT_TRUE(status.has_value()) << "still running 5 s after Quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
}

}  // namespace
}  // namespace sv::e2e
