// The real program under the window managers and compositors people use, each started once for
// all its cases: drawing, the toolbar above the ink, and the shortcut settings window, which is
// a managed window in a frame of the window manager's and must still show above the overlays
// and the toolbar and take the keyboard.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

std::string hex(xcb_window_t w) {
    std::ostringstream s;
    s << "0x" << std::hex << w;
    return s.str();
}

// The part of a picture of the screen that `area` covers.
Image crop(const Image& image, const Rect& area) {
    Image out{area, {}};
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x)
            out.pixels.push_back(image.at(x, y));
    }
    return out;
}

class DesktopTest : public SessionTest {
protected:
    // Rows of ink across the screen, 100 apart, clear of the toolbar: a window that opens in
    // the middle lies over several, and shows them if an overlay is above it.
    void drawRows() {
        std::vector<Pt> drawn;
        for (int y = 150; y <= 950; y += 100) {
            x().drag(path({200, y}, {1850, y}));
            const auto along = path({200, y}, {1850, y}, 150);
            drawn.insert(drawn.end(), along.begin(), along.end());
        }
        x().moveTo(rest);
        ASSERT_TRUE(inkEventually(drawn, 0));
        // Right after it maps, an overlay may show black for a moment; pictures of the screen
        // taken later must be of the settled one, with the desktop between the rows.
        ASSERT_TRUE(desktopEventually({{1000, 200}, {1000, 900}}, 20));
    }

    Rect card() {
        Rect panel;
        EXPECT_TRUE(toolbarPanel(panel));
        return toolbar::cardOf(panel);
    }

    // Opens the settings window with the toolbar's gear, as a user does; returns the window the
    // program made (the window manager's frame holds it).
    void openSettings(xcb_window_t& client) {
        x().click(toolbar::on(card(), toolbar::settings));
        std::optional<xcb_window_t> w;
        ASSERT_TRUE(eventually([&] { return (w = settingsWindow()).has_value(); }))
            << "no settings window after a click on the toolbar's gear";
        client = *w;
        const Rect r = x().rootGeometry(client);
        // 440 wide, or wider when a label needs it.
        ASSERT_TRUE(r.w >= 440 && r.h == 640) << "the settings window is " << toString(r);
    }

    // A window's name for messages: its title, or its client's for a window manager's frame.
    std::string nameOf(xcb_window_t w) {
        if (const std::string own = x().title(w); !own.empty()) return own + " " + hex(w);
        for (xcb_window_t d : x().descendants(w)) {
            if (const std::string inner = x().title(d); !inner.empty())
                return "frame " + hex(w) + " of " + inner;
        }
        return hex(w);
    }

    // The root's viewable children that are the program's or hold its windows, bottom to top.
    std::string ourStack() {
        std::string out;
        for (xcb_window_t w : x().rootChildren()) {
            if (!x().info(w).viewable) continue;
            const std::string name = nameOf(w);
            if (name.find("Sketchveil") == std::string::npos) continue;
            out += (out.empty() ? "" : ", ") + name;
        }
        return out;
    }

    // What the settings window's frame must be above: the overlays and the toolbar.
    std::vector<xcb_window_t> inkAndToolbar() {
        std::vector<xcb_window_t> out;
        for (const WindowInfo& o : x().viewableOverlays())
            out.push_back(o.id);
        if (const auto t = programWindow("Sketchveil toolbar")) out.push_back(t->id);
        return out;
    }

    // `client`'s frame is above every overlay and the toolbar in the root's stacking order,
    // eventually: the program restacks its windows after a change.
    ::testing::AssertionResult frameOnTop(xcb_window_t client) {
        const auto below = [&] {
            const xcb_window_t frame = x().topLevelOf(client);
            const std::vector<xcb_window_t> stack = x().rootChildren();
            const auto at = [&](xcb_window_t w) {
                return std::find(stack.begin(), stack.end(), w);
            };
            std::vector<xcb_window_t> out;
            for (xcb_window_t w : inkAndToolbar()) {
                if (at(w) > at(frame)) out.push_back(w);
            }
            return out;
        };
        if (eventually([&] { return below().empty(); }, 5s)) return ::testing::AssertionSuccess();
        std::string above;
        for (xcb_window_t w : below())
            above += (above.empty() ? "" : ", ") + nameOf(w);
        return ::testing::AssertionFailure()
               << "the settings window's " << nameOf(x().topLevelOf(client)) << " is below "
               << above;
    }

    // The screen shows the window over all its area: none of the ink under it shows through.
    ::testing::AssertionResult showsWindow(xcb_window_t client) {
        const auto inkPixels = [&] { return x().grab(x().rootGeometry(client)).count(isInk); };
        if (eventually([&] { return inkPixels() == 0; }, 5s)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << inkPixels() << " pixels of ink show over the settings window at "
               << toString(x().rootGeometry(client));
    }

    // Both: stacked above, and seen above.
    ::testing::AssertionResult aboveTheInk(xcb_window_t client) {
        std::string failures;
        for (const auto& r : {frameOnTop(client), showsWindow(client)}) {
            if (!r) failures += (failures.empty() ? "" : "; ") + std::string(r.message());
        }
        if (failures.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << failures << " (stacking, bottom to top: " << ourStack() << ")";
    }

    // Whether the screen shows something else over the picture's area now.
    bool changed(const Image& before) { return x().grab(before.area).pixels != before.pixels; }

    void settingsWindowIsUsableInDrawMode();
    void settingsWindowOpenedInCursorModeIsAboveTheInk();
    void penDrawsUnderTheToolbar();
};

void DesktopTest::settingsWindowIsUsableInDrawMode() {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(drawRows());
    const Image before = x().grab(x().screenRect());

    xcb_window_t client = XCB_WINDOW_NONE;
    ASSERT_NO_FATAL_FAILURE(openSettings(client));
    EXPECT_TRUE(aboveTheInk(client)) << "just opened";

    // A stroke beside the window, in the widest free strip of the screen.
    const Rect frame = x().info(x().topLevelOf(client)).geometry;
    const int rightGap = 1920 - (frame.x + frame.w), leftGap = frame.x - 200;
    ASSERT_GT(std::max(rightGap, leftGap), 40)
        << "no room beside the window at " << toString(frame);
    const int strokeX = rightGap > leftGap ? frame.x + frame.w + rightGap / 2 : 200 + leftGap / 2;
    x().drag(path({strokeX, 100}, {strokeX, 1000}));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({strokeX, 100}, {strokeX, 1000}, 100), 0));
    EXPECT_TRUE(aboveTheInk(client)) << "after a stroke beside it";

    // A click on the toolbar (the pen, chosen already) must bring neither it nor the ink over
    // the window.
    x().click(toolbar::on(card(), toolbar::pen));
    x().moveTo(rest);
    EXPECT_TRUE(aboveTheInk(client)) << "after a click on the toolbar";

    const Rect area = x().rootGeometry(client);
    std::vector<Rect> fields;
    ASSERT_TRUE(recorderFields(area, fields));
    const Rect penField = fields[1];
    const Image idle = x().grab(penField);
    x().click(fieldPoint(penField));
    EXPECT_TRUE(eventually([&] {
        return x().topLevelOf(x().inputFocus()) == x().topLevelOf(client);
    })) << "a click on a recorder field left the keyboard focus on "
        << nameOf(x().inputFocus());
    // The field shows its focus frame once the click has reached it; keys typed before that
    // may overtake a click the window manager holds back while it focuses the window.
    ASSERT_TRUE(eventually([&] { return changed(idle); })) << "the field shows no focus";
    const Image focused = x().grab(penField);
    x().ctrlShift(XK_k);
    ASSERT_TRUE(eventually([&] { return changed(focused); }))
        << "the field still shows its old shortcut after Ctrl+Shift+K";

    x().click(savePoint(area));
    ASSERT_TRUE(eventually([&] { return !settingsWindow(); }))
        << "the settings window stayed open after Save";
    EXPECT_TRUE(eventually([&] { return savedShortcut("pen") == "Ctrl+Shift+K"; }))
        << "settings file: " << readFile(program().settingsPath());
    // Where the window was, the ink is as before: the clicks into it drew nothing.
    EXPECT_TRUE(looksAsBefore(crop(before, penField))) << "around the pen's recorder field";
}

void DesktopTest::settingsWindowOpenedInCursorModeIsAboveTheInk() {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(drawRows());
    const xcb_window_t overlay = x().viewableOverlays().front().id;
    x().click(toolbar::on(card(), toolbar::cursor));
    ASSERT_TRUE(eventually([&] { return x().inputShapeEmpty(overlay); }))
        << "the toolbar's cursor button kept drawing";

    xcb_window_t client = XCB_WINDOW_NONE;
    ASSERT_NO_FATAL_FAILURE(openSettings(client));
    EXPECT_TRUE(aboveTheInk(client));
}

void DesktopTest::penDrawsUnderTheToolbar() {
    ASSERT_NO_FATAL_FAILURE(launch());
    const auto toolbarOnTop = [&] {
        const auto toolbar = programWindow("Sketchveil toolbar");
        if (!toolbar) return false;
        const std::vector<xcb_window_t> stack = x().rootChildren();
        const auto at = [&](xcb_window_t w) { return std::find(stack.begin(), stack.end(), w); };
        const auto overlays = x().viewableOverlays();
        return std::all_of(overlays.begin(), overlays.end(),
                           [&](const WindowInfo& o) { return at(toolbar->id) > at(o.id); });
    };
    EXPECT_TRUE(eventually(toolbarOnTop, 5s))
        << "the toolbar is not above the overlays (bottom to top: " << ourStack() << ")";
    x().drag(path({400, 300}, {1500, 800}));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({400, 300}, {1500, 800}, 100), 1));
}

template <Desktop d>
struct On {
    static constexpr Desktop desktop = d;
};

// openbox alone and i3 have no compositing manager, which the program does not support yet;
// each is one more entry here once it does.
using Desktops =
    ::testing::Types<On<Desktop::openboxPicom>, On<Desktop::xfwm4>, On<Desktop::kwinX11>>;

struct DesktopName {
    template <class T>
    static std::string GetName(int) {
        return toString(T::desktop);
    }
};

// One test suite per desktop: its session starts once, before the suite's first case.
template <class T>
class OnDesktop : public DesktopTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080, {}, T::desktop); }
    static void TearDownTestSuite() { stopSession(); }
};
TYPED_TEST_SUITE(OnDesktop, Desktops, DesktopName);

TYPED_TEST(OnDesktop, PenDrawsUnderTheToolbar) {
    this->penDrawsUnderTheToolbar();
}

TYPED_TEST(OnDesktop, SettingsWindowIsUsableInDrawMode) {
    this->settingsWindowIsUsableInDrawMode();
}

TYPED_TEST(OnDesktop, SettingsWindowOpenedInCursorModeIsAboveTheInk) {
    this->settingsWindowOpenedInCursorModeIsAboveTheInk();
}

}  // namespace
}  // namespace sv::e2e
