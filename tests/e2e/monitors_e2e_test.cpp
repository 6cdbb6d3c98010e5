// The real program on a private X server whose screen is split into RandR monitors, added and
// removed while it runs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

// A screen wide enough for three monitors side by side; A and B exist from the start.
constexpr Rect A{0, 0, 1920, 1080}, B{1920, 0, 1920, 1080}, C{3840, 0, 1920, 1080};

class MonitorsTest : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(5760, 1080, {{"A", A, true}, {"B", B}}); }
    static void TearDownTestSuite() { stopSession(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SessionTest::SetUp());
        session().setMonitors({{"A", A, true}, {"B", B}});
    }
};

TEST_F(MonitorsTest, OneUndoTakesBackTheLastStrokeOnEveryMonitor) {
    ASSERT_NO_FATAL_FAILURE(launch({A, B}));
    const std::vector<Pt> onA = path({300, 300}, {900, 300}, 100),
                          onB = path({2220, 300}, {2820, 300}, 100);
    x().drag(path({300, 300}, {900, 300}));
    x().drag(path({2220, 300}, {2820, 300}));
    ASSERT_TRUE(inkEventually(onA, 0));
    ASSERT_TRUE(inkEventually(onB, 0));

    x().moveTo(rest);
    const QString shot = QString::fromStdString(artifact("two-monitors.png"));
    EXPECT_TRUE(x().grab({0, 0, A.w + B.w, A.h}).toQImage().save(shot, "PNG"));

    x().ctrlShift(XK_z);
    EXPECT_TRUE(desktopEventually(onA, 5)) << "on A";
    EXPECT_TRUE(desktopEventually(onB, 5)) << "on B";
}

TEST_F(MonitorsTest, OverlaysFollowMonitorsAddedAndRemovedAndTheInkOnAStays) {
    ASSERT_NO_FATAL_FAILURE(launch({A, B}));
    x().drag(path({300, 300}, {900, 300}));
    x().drag(path({2220, 300}, {2820, 300}));
    ASSERT_TRUE(inkEventually({{600, 300}, {2520, 300}}, 0));
    x().moveTo(rest);
    const Image inkOnA = x().grab({280, 280, 640, 40});

    session().addMonitor({"C", C});
    EXPECT_TRUE(program().waitForOverlays({A, B, C}))
        << "after adding C: " << describe(x().overlays());
    EXPECT_TRUE(looksAsBefore(inkOnA)) << "after adding C";
    // The new monitor's overlay takes ink like the others.
    x().drag(path({4140, 300}, {4740, 300}));
    EXPECT_TRUE(inkEventually({{4440, 300}}, 0));

    session().removeMonitor("B");
    EXPECT_TRUE(program().waitForOverlays({A, C}))
        << "after removing B: " << describe(x().overlays());
    EXPECT_TRUE(eventually([&] { return x().overlays().size() == 2; }))
        << "one overlay per monitor, hidden ones included: " << describe(x().overlays());
    EXPECT_TRUE(looksAsBefore(inkOnA)) << "after removing B";
    EXPECT_TRUE(inkEventually({{4440, 300}}, 0)) << "the ink on C went with B";
    EXPECT_TRUE(desktopEventually({{2520, 300}}, 5)) << "B's ink is still on screen without B";
    EXPECT_TRUE(program().running());
}

// A small monitor beside A, where the top of B would be: 1024 wide, so a horizontal bar at full
// size (a card of 1624 in a panel of 1660 with 8 tools, and wider with more) does not fit and must
// draw smaller.
constexpr Rect small{1920, 0, 1024, 500};

TEST_F(MonitorsTest, HorizontalBarDrawsSmallerOnASmallMonitorItEndsUpOn) {
    constexpr int margin = 18;
    const auto toolbar = [this] { return programWindow("Sketchveil toolbar"); };
    const std::vector<std::pair<const char*, std::function<void()>>> moves{
        // The small monitor takes the screen's output from A: it is the only one left.
        {"the big monitor is unplugged",
         [&] {
             session().setMonitors({{"S", small, true}});
             ASSERT_TRUE(program().waitForOverlays({small}))
                 << "overlays: " << describe(x().overlays());
         }},
        // Tucked away the toolbar is small enough to dock anywhere; opened there, the bar follows.
        {"the toolbar is tucked, dragged to the small monitor's bottom and opened",
         [&] {
             const Rect bar = toolbar()->geometry;
             // The tuck button is the second of the bar, as in the vertical one: (74, 28) on the
             // card.
             x().click({bar.x + margin + 74, bar.y + margin + 28});
             std::optional<WindowInfo> pill;
             ASSERT_TRUE(eventually([&] { return (pill = toolbar()) && pill->geometry.w == 82; }))
                 << "the tuck button did not tuck the bar away";
             const Pt centre{pill->geometry.x + 41, pill->geometry.y + 41};
             dragByHand(x(), centre, {small.x + small.w / 2, small.h - 60});
             ASSERT_TRUE(eventually([&] {
                 pill = toolbar();
                 return pill && pill->geometry.y + pill->geometry.h - margin == small.h - 4;
             })) << "the pill did not dock at the small monitor's bottom";
             x().click({pill->geometry.x + 41, pill->geometry.y + 41});
         }},
    };
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        session().setMonitors({{"A", A, true}, {"S", small}});
        ASSERT_NO_FATAL_FAILURE(launch({A, small}, QJsonObject{{"dockSide", "Bottom"}}));
        // On A it has room: full size.
        ASSERT_TRUE(eventually([&] {
            const auto bar = toolbar();
            return bar && bar->geometry.w == toolbar::lyingBarWidth &&
                   bar->geometry.h == toolbar::lyingBarHeight;
        })) << "the bar on A is not "
            << toolbar::lyingBarWidth << " x " << toolbar::lyingBarHeight;
        ASSERT_NO_FATAL_FAILURE(move());

        Rect panel;
        const auto fits = [&] {
            const auto bar = toolbar();
            if (!bar) return false;
            panel = bar->geometry;
            const Rect card{panel.x + margin, panel.y + margin, panel.w - 2 * margin,
                            panel.h - 2 * margin};
            return panel.w > panel.h && panel.w <= small.w - 8 + 2 * margin && card.x >= small.x &&
                   card.x + card.w <= small.x + small.w && card.y >= small.y &&
                   card.y + card.h <= small.y + small.h;
        };
        EXPECT_TRUE(eventually(fits)) << "the horizontal bar does not fit the small monitor "
                                      << toString(small) << ": panel " << toString(panel);
        program_.reset();
    }
}

// The bar's scale follows the screen it is on, not one that comes and goes beside it.
TEST_F(MonitorsTest, BarOnTheSecondMonitorKeepsItsSizeWhenTheFirstComesBackSmaller) {
    const auto toolbar = [this] { return programWindow("Sketchveil toolbar"); };
    const auto fullSizeOnB = [&] {
        const auto bar = toolbar();
        return bar && bar->geometry.w == toolbar::barWidth &&
               bar->geometry.h == toolbar::barHeight && bar->geometry.x >= B.x &&
               bar->geometry.x + bar->geometry.w <= B.x + B.w + toolbar::margin;
    };
    const auto where = [&] {
        const auto bar = toolbar();
        return bar ? toString(bar->geometry) : std::string("no toolbar");
    };
    constexpr Rect smallA{0, 0, 1280, 720};
    // Where B sits while A is away: still beside it, or moved to the screen's left edge as a
    // desktop that closes the gap does.
    const std::vector<std::pair<const char*, Rect>> meanwhile{{"B stays", B},
                                                              {"B moves left", {0, 0, 1920, 1080}}};
    for (const auto& [name, bWhileAlone] : meanwhile) {
        SCOPED_TRACE(name);
        session().setMonitors({{"A", A, true}, {"B", B}});
        ASSERT_NO_FATAL_FAILURE(
            launch({A, B}, QJsonObject{{"dockSide", "Right"}, {"floatX", 2500.0}}));
        ASSERT_TRUE(eventually(fullSizeOnB)) << "the bar is not at full size on B: " << where();
        const int rightGap = B.x + B.w - (toolbar()->geometry.x + toolbar()->geometry.w);

        session().setMonitors({{"B", bWhileAlone, true}});
        ASSERT_TRUE(program().waitForOverlays({bWhileAlone}))
            << "overlays: " << describe(x().overlays());
        const Rect bAfter = bWhileAlone.x == 0 ? Rect{smallA.w, 0, 1920, 1080} : B;
        session().setMonitors({{"A", smallA, true}, {"B", bAfter}});
        ASSERT_TRUE(program().waitForOverlays({smallA, bAfter}))
            << "overlays: " << describe(x().overlays());

        Rect bar;
        EXPECT_TRUE(eventually([&] {
            const auto w = toolbar();
            if (!w) return false;
            bar = w->geometry;
            return bar.w == toolbar::barWidth && bar.h == toolbar::barHeight &&
                   bAfter.x + bAfter.w - (bar.x + bar.w) == rightGap;
        })) << "the bar on the 1080 high monitor "
            << toString(bAfter) << " is " << toString(bar) << ", not a full-size "
            << toolbar::barWidth << " x " << toolbar::barHeight << " at its right edge";
        program_.reset();
    }
}

}  // namespace
}  // namespace sv::e2e
