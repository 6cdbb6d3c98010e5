// The toolbar of the real program on a private X server: where it shows, what its controls do,
// how it docks and tucks away, and its tips; checked by the pixels and windows a user would see.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_fixture.h"

namespace sv::e2e {
namespace {

using toolbar::barHeight;
using toolbar::barWidth;
using toolbar::cardOf;
using toolbar::margin;
using toolbar::on;
// The tucked-away pill: a circle of 46 in a panel of 82.
constexpr int pillPanel = 82;

class ToolbarTest : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080); }
    static void TearDownTestSuite() { stopSession(); }

    std::string savedText(const char* key) {
        return program().settings().value(key).toString().toStdString();
    }
};

TEST_F(ToolbarTest, ShowsAboveTheOverlayWithItsCardOnScreen) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    // Docked left, the card keeps 4 pixels from the edge.
    EXPECT_EQ(panel.x, 4 - margin);

    const std::vector<xcb_window_t> stack = x().rootChildren();
    const auto position = [&](xcb_window_t w) {
        return std::find(stack.begin(), stack.end(), w) - stack.begin();
    };
    const auto toolbar = programWindow("Sketchveil toolbar");
    ASSERT_TRUE(toolbar);
    for (const WindowInfo& o : x().viewableOverlays()) {
        EXPECT_GT(position(toolbar->id), position(o.id)) << "the toolbar is below an overlay";
    }

    // Halfway down, the card's face is plain #252038 beside the controls.
    const Rect card = cardOf(panel);
    const std::vector<Pt> face{{card.x + 4, card.y + card.h / 2},
                               {card.x + 3, card.y + card.h / 2 + 20}};
    const auto shown = [&] {
        return std::all_of(face.begin(), face.end(), [&](const Pt& p) {
            return Color::of(x().pixel(p.x, p.y)).near({0x25, 0x20, 0x38}, 10);
        });
    };
    EXPECT_TRUE(eventually(shown))
        << "the card shows " << toString(Color::of(x().pixel(face[0].x, face[0].y))) << " at "
        << face[0].x << "," << face[0].y;
}

// The panel's margin around the card is see-through for the pointer too: a stroke may start there.
TEST_F(ToolbarTest, PenStrokeMayStartInTheMarginBesideTheCard) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const Rect card = cardOf(panel);
    const int y = card.y + 400;
    const Pt start{card.x + card.w + 10, y};
    ASSERT_LT(start.x, panel.x + panel.w) << "the start is not on the panel";
    x().drag(path(start, {start.x + 400, y}));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually(path({start.x + 20, y}, {start.x + 380, y}, 60), 0));
    // The card's shadow falls on the start: red there, if not the pure pen colour.
    const auto reddish = [](std::uint32_t p) {
        const Color c = Color::of(p);
        return c.r > 0xb0 && c.g < 0x50 && c.b < 0x50;
    };
    EXPECT_GT(x().grab({start.x - 2, y - 2, 5, 5}).count(reddish), 0)
        << "no ink where the stroke started";
}

TEST_F(ToolbarTest, BoxButtonMakesTheNextDragABox) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    // The toolbar takes the pointer once it tells of the button under it, with its tip: a click
    // sent in the same instant as its first appearance can come before it listens.
    const Pt box = on(cardOf(panel), toolbar::box);
    x().moveTo(box);
    ASSERT_TRUE(eventually([&] { return programWindow("Sketchveil tip").has_value(); }))
        << "the box button shows no tip";
    x().click(box);
    x().drag(path({500, 300}, {900, 600}, 20));
    x().moveTo(rest);
    EXPECT_TRUE(inkEventually({{700, 300}, {700, 600}, {500, 450}, {900, 450}}, 1));
    EXPECT_TRUE(desktopEventually({{700, 450}}, 120)) << "the box is not hollow";
}

TEST_F(ToolbarTest, DraggedNearTheRightEdgeItDocksThere) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    ASSERT_EQ(savedText("dockSide"), "Left");
    const Rect card = cardOf(panel);
    const Pt grip = on(card, toolbar::grip);
    // Dropped with the pointer 40 pixels short of the right edge and the card 100 below the top:
    // the right edge is the nearest to the pointer, and near enough to dock.
    const int dx = (1920 - 40) - grip.x, dy = 100 - card.y;
    dragByHand(x(), grip, {grip.x + dx, grip.y + dy});

    EXPECT_TRUE(eventually([&] {
        const auto t = programWindow("Sketchveil toolbar");
        return t && t->geometry.w == barWidth && t->geometry.x + t->geometry.w - margin == 1920 - 4;
    })) << "not a bar with its card 4 pixels from the right edge: panel "
        << toString(programWindow("Sketchveil toolbar").value_or(WindowInfo{}).geometry);
    EXPECT_TRUE(eventually([&] { return savedText("dockSide") == "Right"; }))
        << "settings file: " << readFile(program().settingsPath());
}

// A quick flick delivers its moves faster than the program handles them; the toolbar must still
// end up where the pointer took it, give or take the first step of the drag.
TEST_F(ToolbarTest, QuickDragAwayFromTheEdgesFloatsTheToolbarWhereThePointerWent) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const Pt grip = on(cardOf(panel), toolbar::grip);
    // The card ends up more than 90 pixels from every edge: 104 from the top, 102 from the bottom.
    constexpr int dx = 700, dy = 100;
    x().drag(path(grip, {grip.x + dx, grip.y + dy}, 10));

    const auto moved = [&]() -> Pt {
        const auto t = programWindow("Sketchveil toolbar");
        return t ? Pt{t->geometry.x - panel.x, t->geometry.y - panel.y} : Pt{};
    };
    const auto near = [](int got, int wanted) { return got <= wanted && got >= wanted - 20; };
    EXPECT_TRUE(eventually([&] { return near(moved().x, dx) && near(moved().y, dy); }))
        << "the pointer moved by " << dx << "," << dy << "; the toolbar by " << moved().x << ","
        << moved().y;
    EXPECT_TRUE(eventually([&] { return savedText("dockSide") == "Float"; }))
        << "settings file: " << readFile(program().settingsPath());
}

TEST_F(ToolbarTest, TuckTurnsTheBarIntoAPillAndATapBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const auto collapsed = [&] { return program().settings().value("collapsed"); };

    x().click(on(cardOf(panel), toolbar::tuck));
    Rect pill;
    ASSERT_TRUE(toolbarPanel(pill, pillPanel, pillPanel));
    EXPECT_TRUE(eventually([&] { return collapsed() == QJsonValue(true); }))
        << "settings file: " << readFile(program().settingsPath());
    x().moveTo(rest);

    x().click({pill.x + pillPanel / 2, pill.y + pillPanel / 2});
    EXPECT_TRUE(toolbarPanel(panel));
    EXPECT_TRUE(eventually([&] { return collapsed() == QJsonValue(false); }))
        << "settings file: " << readFile(program().settingsPath());
}

TEST_F(ToolbarTest, TipShowsBesideTheHoveredButtonAndGoesWhenThePointerLeaves) {
    ASSERT_NO_FATAL_FAILURE(launch());
    Rect panel;
    ASSERT_TRUE(toolbarPanel(panel));
    const Pt at = on(cardOf(panel), toolbar::pen);
    x().moveTo(at);
    xcb_flush(x().connection());

    std::optional<WindowInfo> tip;
    ASSERT_TRUE(eventually([&] { return (tip = programWindow("Sketchveil tip")).has_value(); }))
        << "no tip while the pointer rests on the pen button";
    const Rect r = tip->geometry;
    // Docked left, the tip goes to the right of the pointer, 14 pixels away, centred on it.
    EXPECT_EQ(r.x - at.x, 14) << "tip at " << toString(r);
    EXPECT_LE(std::abs(r.y + r.h / 2 - at.y), 1) << "tip at " << toString(r);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 1920 && r.y + r.h <= 1080)
        << "tip at " << toString(r);
    EXPECT_TRUE(tip->overrideRedirect);

    x().moveTo({600, 500});
    xcb_flush(x().connection());
    EXPECT_TRUE(eventually([&] { return !programWindow("Sketchveil tip"); }))
        << "the tip stays after the pointer left the toolbar";
}

}  // namespace
}  // namespace sv::e2e
