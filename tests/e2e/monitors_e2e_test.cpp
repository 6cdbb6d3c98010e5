// The real program on a private X server whose screen is split into RandR monitors, added and
// removed while it runs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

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
    const std::vector<Pt> onA = path({300, 300}, {900, 300}, 100), onB = path({2220, 300}, {2820, 300}, 100);
    x().drag(path({300, 300}, {900, 300}));
    x().drag(path({2220, 300}, {2820, 300}));
    ASSERT_TRUE(inkEventually(onA, 0));
    ASSERT_TRUE(inkEventually(onB, 0));

    x().moveTo(rest);
    const std::filesystem::path artifacts(E2E_ARTIFACTS_DIR);
    std::filesystem::create_directories(artifacts);
    const QString shot = QString::fromStdString((artifacts / "two-monitors.png").string());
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
    EXPECT_TRUE(program().waitForOverlays({A, B, C})) << "after adding C: " << describe(x().overlays());
    EXPECT_TRUE(looksAsBefore(inkOnA)) << "after adding C";
    // The new monitor's overlay takes ink like the others.
    x().drag(path({4140, 300}, {4740, 300}));
    EXPECT_TRUE(inkEventually({{4440, 300}}, 0));

    session().removeMonitor("B");
    EXPECT_TRUE(program().waitForOverlays({A, C})) << "after removing B: " << describe(x().overlays());
    EXPECT_TRUE(eventually([&] { return x().overlays().size() == 2; }))
        << "one overlay per monitor, hidden ones included: " << describe(x().overlays());
    EXPECT_TRUE(looksAsBefore(inkOnA)) << "after removing B";
    EXPECT_TRUE(inkEventually({{4440, 300}}, 0)) << "the ink on C went with B";
    EXPECT_TRUE(desktopEventually({{2520, 300}}, 5)) << "B's ink is still on screen without B";
    EXPECT_TRUE(program().running());
}

}  // namespace
}  // namespace sv::e2e
