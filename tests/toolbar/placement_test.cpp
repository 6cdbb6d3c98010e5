#include "toolbar/placement.h"

#include <gtest/gtest.h>

#include "toolbar/toolbar_layout.h"

namespace sv {
namespace {

const Rect visible{0, 25, 1440, 875};

TEST(PlacementFit, DockedEdgesKeepTheFourPointGap) {
    const Rect frame{500, 300, 100, 100};
    const Size fitting{100, 400};
    EXPECT_EQ(Placement::fit(fitting, frame, visible, Dock::left, false),
              (Rect{-14, 300, 100, 400}));
    EXPECT_EQ(Placement::fit(fitting, frame, visible, Dock::right, false).x, 1354);
    EXPECT_EQ(Placement::fit(fitting, frame, visible, Dock::top, true), (Rect{670, 514, 100, 400}));
    EXPECT_EQ(Placement::fit(fitting, frame, visible, Dock::bottom, false),
              (Rect{500, 25 - 14, 100, 400}));
    EXPECT_EQ(Placement::fit(fitting, frame, visible, Dock::floating, false),
              (Rect{500, 300, 100, 400}));
}

TEST(PlacementFit, ClampsFloatingPanelsAndPinsOversizedOnes) {
    // Sticking out past the right edge: pulled back to maxX - w + 14, still floating.
    EXPECT_EQ(Placement::fit({200, 300}, {1400, 300, 100, 100}, visible, Dock::floating, false).x,
              1440 - 200 + 14);
    // Taller than the visible frame: pinned to the bottom bound whatever the previous y.
    for (double y : {-500.0, 300.0, 5000.0}) {
        EXPECT_EQ(Placement::fit({100, 1000}, {0, y, 100, 100}, visible, Dock::left, false).y,
                  25 - 14);
    }
}

// Between the bar and the pill the upper left corner stays (y grows up here, so the top edge),
// still clamped into the visible area.
TEST(PlacementFit, AFormChangeKeepsTheUpperLeftCorner) {
    const Rect bar{500, 300, 100, 400};  // top edge at 700
    const auto pill = [&](Dock dock) {
        return Placement::fit({82, 82}, bar, visible, dock, false, Placement::Anchor::upperLeft);
    };
    EXPECT_EQ(pill(Dock::floating), (Rect{500, 618, 82, 82}));
    EXPECT_EQ(pill(Dock::left), (Rect{-14, 618, 82, 82}));
    EXPECT_EQ(pill(Dock::right).y, 618);
    // And back: the bar opens downwards from the pill, pulled up where it would stick out.
    EXPECT_EQ(Placement::fit({100, 400}, {500, 618, 82, 82}, visible, Dock::floating, false,
                             Placement::Anchor::upperLeft),
              bar);
    EXPECT_EQ(Placement::fit({100, 400}, {500, 11, 82, 82}, visible, Dock::floating, false,
                             Placement::Anchor::upperLeft)
                  .y,
              25 - 14);
}

TEST(PlacementScale, BarLengthAgainstTheScreen) {
    const Size natural{464, 44};
    auto scale = [&](double width, double current = 1.0) {
        return Placement::scaleFor(false, natural, true, Rect{0, 0, width, 800}, current);
    };
    EXPECT_DOUBLE_EQ(*scale(408), 0.8);
    // Below half size too: a bar longer than the screen would put its last tools off it.
    EXPECT_DOUBLE_EQ(*scale(200), 192.0 / 500.0);
    EXPECT_DOUBLE_EQ(*Placement::scaleFor(false, {60, 2364}, false, Rect{0, 0, 10, 608}, 1.0),
                     0.25);
    EXPECT_EQ(scale(2000), std::nullopt);         // already 1
    EXPECT_EQ(scale(408, 0.8005), std::nullopt);  // within 0.001: kept
    EXPECT_DOUBLE_EQ(*scale(2000, 0.8), 1.0);
    // A vertical bar measures its height; its thickness never scales it.
    EXPECT_DOUBLE_EQ(*Placement::scaleFor(false, {60, 464}, false, Rect{0, 0, 10, 408}, 1.0), 0.8);
    // Collapsed or unmeasured: back to 1.
    EXPECT_DOUBLE_EQ(*Placement::scaleFor(true, natural, true, Rect{0, 0, 200, 800}, 0.8), 1.0);
    EXPECT_DOUBLE_EQ(*Placement::scaleFor(false, {0, 0}, true, Rect{0, 0, 200, 800}, 0.8), 1.0);
    EXPECT_EQ(Placement::scaleFor(true, natural, true, Rect{0, 0, 200, 800}, 1.0), std::nullopt);
}

// Measured from where the pointer let go, so a bar as tall as the screen, dragged by its grip to
// the middle of the right edge, docks right rather than where its far end sticks out.
TEST(PlacementDrop, NearestEdgeToThePointerWithinNinetyPoints) {
    const Rect v{0, 0, 1000, 800};
    struct Case {
        const char* name;
        Point pointer;
        Dock expected;
    } cases[] = {
        {"left at 90", {90, 400}, Dock::left},
        {"floats at 90.5", {90.5, 400}, Dock::floating},
        {"middle of the right edge", {995, 400}, Dock::right},
        {"beyond the right edge", {1050, 400}, Dock::right},
        {"left and top tie", {20, 780}, Dock::left},
        {"right and bottom tie", {980, 20}, Dock::right},
        {"below the bottom edge", {500, -10}, Dock::bottom},
        {"top", {500, 790}, Dock::top},
        {"the centre", {500, 400}, Dock::floating},
        {"just inside the 90-point band", {500, 709}, Dock::floating},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placement::dropSide(c.pointer, v), c.expected) << c.name;
}

TEST(PlacementTip, SideAwayFromTheDockAndClamped) {
    const Size tip{100, 30};
    const Point mouse{500, 400};
    EXPECT_EQ(Placement::tipOrigin(Dock::bottom, mouse, tip, std::nullopt), (Point{450, 414}));
    EXPECT_EQ(Placement::tipOrigin(Dock::top, mouse, tip, std::nullopt), (Point{450, 356}));
    EXPECT_EQ(Placement::tipOrigin(Dock::right, mouse, tip, std::nullopt), (Point{394, 385}));
    EXPECT_EQ(Placement::tipOrigin(Dock::left, mouse, tip, std::nullopt), (Point{514, 385}));
    EXPECT_EQ(Placement::tipOrigin(Dock::floating, mouse, tip, std::nullopt), (Point{514, 385}));
    // Near the right edge: shifted left to end at the visible frame's edge.
    EXPECT_EQ(Placement::tipOrigin(Dock::left, {1430, 400}, tip, Rect{0, 0, 1440, 900}),
              (Point{1340, 385}));
    // On a second screen: clamped to that screen's visible frame.
    EXPECT_EQ(Placement::tipOrigin(Dock::bottom, {1445, 890}, tip, Rect{1440, 0, 1280, 900}),
              (Point{1440, 870}));
    // Larger than the visible frame: the lower bound wins.
    EXPECT_EQ(Placement::tipOrigin(Dock::left, mouse, {2000, 30}, Rect{0, 0, 1440, 900}).x, 0);
}

// A small monitor on the left and a big one on the right, as after the left one came back at
// another size; the bar docked at the big one's right edge.
TEST(PlacementScreen, HomeWhileItIsThereElseByTheFrame) {
    const Placement::NamedArea left{"HDMI-1", {0, 360, 1280, 720}},
        right{"DP-1", {1280, 0, 1920, 1080}};
    const Rect onRight{3080, 100, 140, 910}, onLeft{1160, 380, 118, 720},
        across{1200, 400, 140, 300}, nowhere{5000, 100, 140, 910};
    struct Case {
        const char* name;
        std::vector<Placement::NamedArea> screens;
        std::string home;
        Rect frame;
        std::optional<std::size_t> expected;
    };
    const Case cases[] = {
        {"on its home", {left, right}, "DP-1", onRight, 1},
        // Pushed onto the other screen while its own was away: it goes back.
        {"home back, frame elsewhere", {left, right}, "DP-1", onLeft, 1},
        {"home back, frame off every screen", {left, right}, "DP-1", nowhere, 1},
        {"home away", {left}, "DP-1", onLeft, 0},
        {"no home: the centre's screen", {left, right}, "", onLeft, 0},
        {"no home: the centre's screen, listed second", {left, right}, "", onRight, 1},
        // Centre at (1270, 550), on the left one.
        {"no home, across the seam", {left, right}, "", across, 0},
        {"centre off every screen: the most overlapped",
         {left, right},
         "",
         {1250, 1000, 100, 200},
         1},
        {"on none", {left, right}, "", nowhere, std::nullopt},
        {"no screens", {}, "DP-1", onRight, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placement::screenOf(c.screens, c.home, c.frame), c.expected) << c.name;
}

TEST(ToolbarLayoutTest, NaturalSizesWithTheDefaultPalette) {
    const auto vertical = ToolbarLayout::bar(false, 8);
    EXPECT_EQ(vertical.natural, (Size{104, 918}));
    const auto horizontal = ToolbarLayout::bar(true, 8);
    EXPECT_EQ(horizontal.natural, (Size{1668, 58}));
    EXPECT_EQ(vertical.items.size(), horizontal.items.size());
}

TEST(ToolbarLayoutTest, OddClusterFillsRowsLeftFirst) {
    EXPECT_EQ(ToolbarLayout::clusterSize(false, 5), (Size{88, 132}));
    EXPECT_EQ(ToolbarLayout::clusterSize(true, 5), (Size{220, 44}));
    EXPECT_EQ(ToolbarLayout::clusterSize(false, 0), (Size{0, 0}));
    const auto layout = ToolbarLayout::bar(false, 8);
    std::vector<Rect> docks;
    for (const auto& item : layout.items) {
        if (item.section == ToolbarLayout::Section::docks) docks.push_back(item.rect);
    }
    ASSERT_EQ(docks.size(), 5u);
    EXPECT_EQ(docks[4].x, docks[0].x);  // the last row has one button, in the left column
    EXPECT_EQ(docks[4].y, docks[0].y + 88);
    EXPECT_EQ(docks[1].x, docks[0].x + 44);
}

TEST(ToolbarLayoutTest, ItemsStayInsideThePaddedCard) {
    for (bool h : {false, true}) {
        for (int palette : {0, 1, 8, 11}) {
            const auto layout = ToolbarLayout::bar(h, palette);
            for (const auto& item : layout.items) {
                EXPECT_GE(item.rect.minX(), ToolbarLayout::padLeft - 1e-9);
                EXPECT_GE(item.rect.minY(), ToolbarLayout::padTop - 1e-9);
                EXPECT_LE(item.rect.maxX(), layout.natural.width - ToolbarLayout::padRight + 1e-9);
                EXPECT_LE(item.rect.maxY(),
                          layout.natural.height - ToolbarLayout::padBottom + 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace sv
