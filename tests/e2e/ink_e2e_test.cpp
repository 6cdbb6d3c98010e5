// The real program on a private X server with one screen: drawing, shortcuts and click-through,
// checked by the pixels a user would see.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

class InkTest : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080); }
    static void TearDownTestSuite() { stopSession(); }

    // Ink pixels in a one-pixel column crossing a horizontal stroke at x.
    int strokeWidthAt(int px, int py) { return x().grab({px, py - 30, 1, 60}).count(isInk); }
};

TEST_F(InkTest, PenDragDrawsEightPixelsOfRedAndTheDesktopShowsEverywhereElse) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The window manager must leave the overlay alone, or a focused full-screen window covers it.
    EXPECT_TRUE(x().viewableOverlays().front().overrideRedirect);
    x().drag(path({300, 300}, {900, 300}));
    ASSERT_TRUE(inkEventually(path({320, 300}, {880, 300}, 40), 0));
    const int width = strokeWidthAt(600, 300);
    EXPECT_GE(width, 7);
    EXPECT_LE(width, 9);

    // The overlay is translucent: away from the stroke the desktop shows through, not black.
    x().moveTo(rest);
    std::vector<Rect> skip = chrome();
    skip.push_back({285, 285, 631, 31});
    const auto skipped = [&](int px, int py) {
        return std::any_of(skip.begin(), skip.end(), [&](const Rect& r) {
            return px >= r.x && px < r.x + r.w && py >= r.y && py < r.y + r.h;
        });
    };
    const Misfits m = screenMisfits([&](int px, int py, std::uint32_t pixel) {
        return looksLikeDesktop(pixel) || skipped(px, py);
    });
    EXPECT_EQ(m.count, 0) << "pixels away from the stroke differ from the desktop ("
                          << toString(desktop()) << "); the first:" << m.first;
}

// Each spike's tip is one motion event; losing or merging any of them flattens that spike.
TEST_F(InkTest, FastZigZagKeepsEverySpike) {
    ASSERT_NO_FATAL_FAILURE(launch());
    constexpr int spikes = 40, left = 200, pitch = 24, base = 600, tipY = 400;
    std::vector<Pt> zigzag{{left, base}};
    for (int i = 0; i < spikes; ++i) {
        zigzag.push_back({left + i * pitch + pitch / 2, tipY});
        zigzag.push_back({left + (i + 1) * pitch, base});
    }
    x().drag(zigzag);

    // The smoothed path turns halfway between a tip and the midpoints beside it, near y = 450;
    // without its tip event the stroke stays near y = 600 there.
    const auto missing = [&] {
        const Image image = x().grab({left, 420, spikes * pitch + pitch, 60});
        std::vector<int> out;
        for (int i = 0; i < spikes; ++i) {
            const int tipX = left + i * pitch + pitch / 2;
            if (image.countIn({tipX - 4, 420, 9, 60}, isInk) == 0) out.push_back(i);
        }
        return out;
    };
    ASSERT_TRUE(inkEventually({{left + spikes * pitch - 2, base}}, 3))
        << "the stroke never appeared";
    eventually([&] { return missing().empty(); }, 5s);
    const std::vector<int> lost = missing();
    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << spikes
                              << " spikes have no ink at their tip, the first is #"
                              << (lost.empty() ? -1 : lost.front());
}

TEST_F(InkTest, CursorModeLetsClicksThroughAndThePenShortcutDrawsAgain) {
    TestWindow window(x(), {1200, 200, 300, 200}, "click target");
    ASSERT_NO_FATAL_FAILURE(launch());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    const auto pressed = [&](const xcb_generic_event_t& e) { return window.isPress(e); };
    const Pt target = window.centre();

    // While drawing the overlay takes the click: a dot of ink, nothing for the window.
    x().click(target);
    ASSERT_TRUE(inkEventually({target}));
    EXPECT_FALSE(x().pendingEvent(pressed))
        << "the window under the overlay got the click while drawing";

    x().ctrlShift(XK_0);
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "the overlay still takes pointer input after Ctrl+Shift+0";
    const Pt elsewhere{target.x, target.y + 40};
    x().click(elsewhere);
    EXPECT_TRUE(x().waitForEvent(pressed)) << "the window did not get the click in cursor mode";
    EXPECT_FALSE(inkNow({elsewhere}, 3)) << "the click in cursor mode left ink";
    EXPECT_TRUE(inkEventually({target})) << "the ink vanished in cursor mode";

    x().ctrlShift(XK_1);
    ASSERT_TRUE(eventually([&] { return !x().inputShapeEmpty(overlay); }))
        << "the overlay stays click-through after Ctrl+Shift+1";
    x().drag(path({1100, 520}, {1600, 520}));
    EXPECT_TRUE(inkEventually(path({1150, 520}, {1550, 520}, 100), 0));
}

// A terminal or a browser keeps its Ctrl+Shift keys while the user does not draw: only the keys
// that bring drawing back stay the program's. Counted by a focused window, as xev would.
TEST_F(InkTest, CursorModeLeavesTheApplicationsTheirCtrlShiftKeys) {
    TestWindow window(x(), {1200, 200, 300, 200}, "terminal");
    ASSERT_NO_FATAL_FAILURE(launch());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    x().ctrlShift(XK_space);
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "still drawing after Ctrl+Shift+Space";
    x().click(window.centre());
    ASSERT_TRUE(eventually([&] { return x().inputFocus() == window.id(); }))
        << "the test window did not get the focus";

    // Which of these presses reach the window: each is followed by Ctrl+Shift+Q, which the
    // program never takes, so that the window's events up to that one are all it got.
    const auto reaches = [&](std::uint32_t keysym) {
        const xcb_keycode_t code = x().keycode(keysym), marker = x().keycode(XK_q);
        x().ctrlShift(keysym);
        x().ctrlShift(XK_q);
        bool got = false;
        const bool marked = x().waitForEvent([&](const xcb_generic_event_t& e) {
            if (!window.isKeyPress(e)) return false;
            const auto detail = reinterpret_cast<const xcb_key_press_event_t&>(e).detail;
            if (detail == code) got = true;
            return detail == marker;
        });
        EXPECT_TRUE(marked) << "Ctrl+Shift+Q never reached the focused window";
        return got;
    };
    const struct {
        const char* name;
        std::uint32_t keysym;
        bool inCursorMode;  // whether the window gets it there; while drawing none reaches it
    } keys[] = {
        {"Ctrl+Shift+C (copy in a terminal)", XK_c, true},
        {"Ctrl+Shift+T (a new tab)", XK_t, true},
        {"Ctrl+Shift+Z (redo)", XK_z, true},
        {"Ctrl+Shift+Y", XK_y, true},
        {"Ctrl+Shift+Up", XK_Up, true},
        {"Ctrl+Shift+D (shows or hides the ink)", XK_d, false},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(reaches(k.keysym), k.inCursorMode) << k.name << " in cursor mode";
        if (k.keysym == XK_d) x().ctrlShift(XK_d);  // the ink back
    }

    // Drawing again (the box key), the program takes them all; the focus stays where it was.
    x().ctrlShift(XK_6);
    ASSERT_TRUE(eventually([&] { return !x().inputShapeEmpty(overlay); }))
        << "still click-through after Ctrl+Shift+6";
    for (const auto& k : keys) {
        if (k.keysym == XK_d) continue;  // hiding the ink would stop drawing
        EXPECT_FALSE(reaches(k.keysym)) << k.name << " while drawing";
    }
}

TEST_F(InkTest, SpaceShortcutTogglesBetweenDrawingAndClickingThrough) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    x().ctrlShift(XK_space);
    EXPECT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "still drawing after one press";
    x().ctrlShift(XK_space);
    EXPECT_TRUE(eventually([&] { return !x().inputShapeEmpty(overlay); }))
        << "still click-through after two presses";
}

TEST_F(InkTest, UndoRedoAndClearShortcutsWorkOnTheStrokes) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::vector<Pt> first = path({300, 300}, {900, 300}, 100),
                          second = path({300, 600}, {900, 600}, 100);
    x().drag(path({300, 300}, {900, 300}));
    x().drag(path({300, 600}, {900, 600}));
    ASSERT_TRUE(inkEventually(first, 0));
    ASSERT_TRUE(inkEventually(second, 0));

    x().ctrlShift(XK_z);
    EXPECT_TRUE(desktopEventually(second, 5)) << "undo left the last stroke";
    EXPECT_TRUE(inkEventually(first, 0)) << "undo took the earlier stroke too";
    x().ctrlShift(XK_y);
    EXPECT_TRUE(inkEventually(second, 0)) << "redo did not bring the stroke back";
    x().ctrlShift(XK_c);
    EXPECT_TRUE(desktopEventually(first, 5)) << "clear left the first stroke";
    EXPECT_TRUE(desktopEventually(second, 5)) << "clear left the second stroke";
    // Clearing is a step of its own: undo brings both back.
    x().ctrlShift(XK_z);
    EXPECT_TRUE(inkEventually(first, 0));
    EXPECT_TRUE(inkEventually(second, 0));
}

TEST_F(InkTest, HideShortcutUnmapsTheOverlayAndShowingAgainBringsBackTheSameInk) {
    ASSERT_NO_FATAL_FAILURE(launch());
    x().drag(path({300, 500}, {900, 580}));
    const std::vector<Pt> along = path({300, 500}, {900, 580}, 100);
    ASSERT_TRUE(inkEventually(along, 1));
    x().moveTo(rest);
    const Rect area{280, 480, 640, 120};
    const Image before = x().grab(area);

    x().ctrlShift(XK_d);
    EXPECT_TRUE(eventually([&] { return x().viewableOverlays().empty(); }))
        << "overlays after Ctrl+Shift+D: " << describe(x().overlays());
    EXPECT_TRUE(desktopEventually(along, 5));

    x().ctrlShift(XK_d);
    ASSERT_TRUE(program().waitForOverlays({x().screenRect()}))
        << "overlays: " << describe(x().overlays());
    EXPECT_TRUE(looksAsBefore(before)) << "the stroke looks different after showing the ink again";
}

TEST_F(InkTest, BoxShortcutDrawsAnOutlineAndTheEraserTakesItAwayWhole) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(switchTool(XK_6));
    x().drag(path({400, 300}, {800, 600}, 20));
    const std::vector<Pt> edges{{600, 300}, {600, 600}, {400, 450},
                                {800, 450}, {420, 300}, {800, 580}};
    EXPECT_TRUE(inkEventually(edges, 0));
    EXPECT_TRUE(desktopEventually({{600, 450}}, 130)) << "the box is not hollow";

    ASSERT_TRUE(switchTool(XK_3));
    x().click({600, 301});
    EXPECT_TRUE(desktopEventually(edges, 6))
        << "one click of the eraser on an edge leaves part of the box";
}

TEST_F(InkTest, LineOvalAndArrowShortcutsEachDrawTheirShape) {
    struct Case {
        const char* name;
        std::uint32_t keysym;
        Pt from, to;
        std::vector<Pt> ink, bare;
    };
    const std::vector<Case> cases{
        {"line",
         XK_5,
         {300, 200},
         {700, 400},
         {{350, 225}, {500, 300}, {650, 375}},
         {{500, 260}, {500, 340}}},
        {"oval",
         XK_7,
         {900, 200},
         {1300, 500},
         {{1100, 200}, {1100, 500}, {900, 350}, {1300, 350}},
         {{1100, 350}}},
        // The head's barbs point back 0.45 rad either side of the shaft, 32 pixels long at size 8.
        {"arrow",
         XK_8,
         {300, 700},
         {800, 700},
         {{550, 700}, {797, 700}, {780, 710}, {780, 690}},
         {{780, 725}, {780, 675}, {550, 720}}},
    };
    ASSERT_NO_FATAL_FAILURE(launch());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Through the eraser, so that every switch changes the pointer's shape.
        ASSERT_TRUE(switchTool(XK_3));
        ASSERT_TRUE(switchTool(c.keysym));
        x().drag(path(c.from, c.to, 20));
        EXPECT_TRUE(inkEventually(c.ink, 1));
        EXPECT_TRUE(desktopEventually(c.bare, 3));
    }
}

TEST_F(InkTest, ShortcutHeldByAnotherClientIsRefusedAndTheOthersStillWork) {
    KeyGrabber other(session().display());
    ASSERT_TRUE(other.grab(XK_z, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT));
    ASSERT_NO_FATAL_FAILURE(launch());
    x().drag(path({300, 300}, {900, 300}));
    const std::vector<Pt> along = path({300, 300}, {900, 300}, 100);
    ASSERT_TRUE(inkEventually(along, 0));

    x().ctrlShift(XK_z);
    EXPECT_TRUE(other.waitForPress()) << "Ctrl+Shift+Z did not reach the client that holds it";
    EXPECT_TRUE(inkEventually(along, 0));

    x().ctrlShift(XK_c);
    EXPECT_TRUE(desktopEventually(along, 5)) << "Ctrl+Shift+C did not clear";
    EXPECT_TRUE(program().running());
}

// The laser draws beside the ink: its stroke shows, fades by itself, and leaves the ink and its
// history as they were, so that undo takes back the pen stroke drawn before it.
TEST_F(InkTest, LaserStrokeFadesByItselfAndUndoTakesBackThePenStrokeBeforeIt) {
    // A wait long enough to see the laser on a busy machine before its fade starts.
    ASSERT_NO_FATAL_FAILURE(launch({}, QJsonObject{{"laserFadeSeconds", 3.0}}));
    const std::vector<Pt> pen = path({300, 300}, {900, 300}, 100),
                          laser = path({300, 600}, {900, 600}, 100);
    x().drag(path({300, 300}, {900, 300}));
    ASSERT_TRUE(inkEventually(pen, 0));

    // Through the eraser: the laser's pointer is the pen's, so only this way does it show the
    // switch.
    ASSERT_TRUE(switchTool(XK_3));
    ASSERT_TRUE(switchTool(XK_9));
    x().drag(path({300, 600}, {900, 600}));
    x().moveTo(rest);
    // Its glow is lighter than the pen's red: anything but the desktop counts.
    const auto laserShown = [&] {
        return std::none_of(laser.begin(), laser.end(),
                            [&](const Pt& p) { return looksLikeDesktop(x().pixel(p.x, p.y)); });
    };
    EXPECT_TRUE(eventually(laserShown)) << "the desktop shows along the laser stroke";
    EXPECT_TRUE(eventually([&] { return static_cast<bool>(desktopNow(laser, 5)); }, 60s))
        << "the laser stroke stays: " << desktopNow(laser, 5).message();
    EXPECT_TRUE(inkNow(pen, 0)) << "the pen stroke went with the laser's";

    x().ctrlShift(XK_z);
    EXPECT_TRUE(desktopEventually(pen, 5)) << "undo left the pen stroke drawn before the laser";
}

// A lock key switched on for the life of the object.
class LockOn {
public:
    LockOn(XClient& x, std::uint32_t keysym) : x_(x), keysym_(keysym) { x_.tap(keysym_); }
    ~LockOn() { x_.tap(keysym_); }
    LockOn(const LockOn&) = delete;
    LockOn& operator=(const LockOn&) = delete;

private:
    XClient& x_;
    std::uint32_t keysym_;
};

TEST_F(InkTest, ShortcutsStillWorkWithCapsLockOrNumLockOn) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const std::uint16_t plain = x().modifierState();
    for (const auto& [name, keysym] :
         {std::pair{"Caps Lock", XK_Caps_Lock}, std::pair{"Num Lock", XK_Num_Lock}}) {
        SCOPED_TRACE(name);
        LockOn lock(x(), keysym);
        ASSERT_NE(x().modifierState(), plain) << "the lock did not switch on";
        x().drag(path({300, 300}, {900, 300}));
        ASSERT_TRUE(inkEventually({{600, 300}}, 0));
        x().ctrlShift(XK_c);
        EXPECT_TRUE(desktopEventually({{600, 300}}, 5)) << "Ctrl+Shift+C did nothing";
    }
}

// The program grabs each shortcut once per lock-key state; when one of those grabs is refused it
// must give back the ones it already got, or another client could never have the combination.
TEST_F(InkTest, RefusedShortcutKeepsNoneOfItsGrabs) {
    KeyGrabber other(session().display());
    ASSERT_TRUE(other.grab(XK_z, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(other.grab(XK_z, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT))
        << "the program still holds plain Ctrl+Shift+Z after refusing the shortcut";
    EXPECT_TRUE(program().running());
}

TEST_F(InkTest, SizeShortcutsSaveTheNextSizeAndTheNextStrokeUsesIt) {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto savedSize = [&] { return program().settings().value("size").toDouble(-1); };
    ASSERT_TRUE(eventually([&] { return savedSize() == 8; }))
        << "settings file: " << readFile(program().settingsPath());

    x().ctrlShift(XK_Up);
    EXPECT_TRUE(eventually([&] { return savedSize() == 11; }))
        << "size " << savedSize() << " after Ctrl+Shift+Up";
    x().drag(path({300, 300}, {900, 300}));
    ASSERT_TRUE(inkEventually({{600, 300}}, 0));
    const int width = strokeWidthAt(600, 300);
    EXPECT_GE(width, 10);
    EXPECT_LE(width, 12);

    // One step at a time: a second press of a key in the same millisecond counts as auto-repeat.
    for (const double expected : {8.0, 5.0}) {
        x().ctrlShift(XK_Down);
        EXPECT_TRUE(eventually([&] { return savedSize() == expected; }))
            << "size " << savedSize() << " where Ctrl+Shift+Down should give " << expected;
    }
}

}  // namespace
}  // namespace sv::e2e
