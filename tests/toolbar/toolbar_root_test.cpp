#include "toolbar/toolbar_root.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "app/app_controller.h"
#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "support/controller_fixture.h"
#include "support/mouse.h"
#include "tips/tip_controller.h"
#include "toolbar/toolbar_model.h"
#include "toolbar/toolbar_panel.h"

namespace sv {
namespace {

using ToolbarLayout::Section;

class Toolbar : public test::ControllerFixture {
protected:
    void SetUp() override {
        make(/*start=*/true);
        settle();
    }
    void TearDown() override { TipController::shared().hideNow(); }

    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    ToolbarRoot* root() const { return controller->panel()->root(); }
    ToolbarModel* model() const { return controller->model(); }

    int find(Section section, int index) const {
        for (int i = 0; i < root()->controlCount(); ++i) {
            if (root()->item(i).section == section && root()->item(i).index == index) return i;
        }
        return -1;
    }
    QPointF centre(Section section, int index) const {
        return root()->controlRect(find(section, index)).center();
    }

    // Presses on a control, moves by (dx, dy), releases there.
    void click(Section section, int index, QPointF offset = {}) {
        const QPointF p = centre(section, index);
        mouse.press(p);
        if (!offset.isNull()) mouse.move(p + offset);
        mouse.release(p + offset);
        settle();
    }

    test::Mouse mouse{nullptr};
};

class ToolbarInput : public Toolbar {
protected:
    void SetUp() override {
        Toolbar::SetUp();
        mouse = test::Mouse(root());
    }
};

TEST_F(ToolbarInput, ClickRunsOnlyWithinTenPoints) {
    click(Section::tools, 5, {9, 9});  // box: 9 points of movement still clicks
    EXPECT_EQ(controller->tool, Tool::box);
    click(Section::tools, 6, {12, 0});  // oval: a 12-point drag does nothing
    EXPECT_EQ(controller->tool, Tool::box);
    EXPECT_EQ(root()->pressedItem(), -1);
    click(Section::tools, 6, {0, -10});  // exactly 10 is too far
    EXPECT_EQ(controller->tool, Tool::box);

    const QPointF p = centre(Section::tools, 6);
    mouse.press(p, Qt::RightButton);
    mouse.release(p, Qt::RightButton);
    EXPECT_EQ(controller->tool, Tool::box);
}

TEST_F(ToolbarInput, ControlsCallTheirCommands) {
    click(Section::mode, 0);
    EXPECT_FALSE(controller->draw);
    click(Section::colors, 4);
    EXPECT_EQ(controller->settings.color, "#0A84FF");
    EXPECT_TRUE(controller->draw);
    click(Section::sizes, 4);  // 16
    EXPECT_EQ(controller->size, 16);
    EXPECT_EQ(controller->overlays().front()->canvas()->penSize(), 16);
    EXPECT_EQ(onDisk().size, 16);
    click(Section::commands, 3);  // eye: hide the ink
    EXPECT_FALSE(controller->inkVisible);
    EXPECT_EQ(root()->control(find(Section::commands, 3)).symbol, "eye.slash");
    click(Section::commands, 3);
    EXPECT_TRUE(controller->inkVisible);
    EXPECT_EQ(root()->control(find(Section::commands, 3)).symbol, "eye");
    click(Section::docks, 2);  // top
    settle();
    EXPECT_EQ(model()->dock(), Dock::top);
    EXPECT_EQ(onDisk().dockSide, "Top");
}

TEST_F(ToolbarInput, QuitUnregistersBeforeTerminating) {
    log.clear();
    click(Section::commands, 5);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "unregister");
    EXPECT_EQ(log.back(), "terminate");
}

TEST_F(ToolbarInput, TuckThenPillTapExpandsAndADragMovesInstead) {
    click(Section::mode, 1);
    settle();
    EXPECT_TRUE(model()->collapsed());
    EXPECT_EQ(root()->fittingSize(), QSize(82, 82));
    EXPECT_TRUE(onDisk().collapsed);

    const QPointF pill(41, 41);
    const QRect before = controller->panel()->geometry();
    mouse.press(pill);
    mouse.move(pill + QPointF(5, 0));
    mouse.release(pill + QPointF(5, 0));
    settle();
    EXPECT_TRUE(model()->collapsed());  // a drag is not a tap
    EXPECT_EQ(controller->panel()->geometry().size(), before.size());

    mouse.press(pill);
    mouse.release(pill + QPointF(2, 0));
    settle();
    EXPECT_FALSE(model()->collapsed());
    EXPECT_FALSE(onDisk().collapsed);
}

TEST_F(ToolbarInput, HoverShowsTheTipAfterTheDelayAndAClickHidesIt) {
    TipController& tips = TipController::shared();
    mouse.move(centre(Section::tools, 0));
    EXPECT_TRUE(tips.pending());
    EXPECT_TRUE(!tips.panel() || !tips.panel()->isVisible());
    QElapsedTimer t;
    t.start();
    while ((!tips.panel() || !tips.panel()->isVisible()) && t.elapsed() < 5000)
        QApplication::processEvents();
    ASSERT_TRUE(tips.panel() && tips.panel()->isVisible());
    EXPECT_EQ(tips.panel()->text(), "Pen  (Ctrl+Shift+1)");

    click(Section::tools, 0);
    EXPECT_FALSE(tips.panel()->isVisible());
    EXPECT_FALSE(tips.pending());

    // Entering and leaving before the delay shows nothing.
    mouse.move(centre(Section::tools, 1));
    mouse.move(centre(Section::tools, 1) + QPointF(0, 1000));
    EXPECT_FALSE(tips.pending());
}

TEST_F(Toolbar, CheckedMarksFollowTheModel) {
    auto checked = [&](Section s, int i) { return root()->control(find(s, i)).checked; };
    model()->setColorHex("#ff3b30");
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(checked(Section::colors, i));  // exact text only
    model()->setColorHex("#FF3B30");
    EXPECT_TRUE(checked(Section::colors, 0));

    for (auto [size, step] :
         {std::pair{9.5, 2}, std::pair{100.0, 5}, std::pair{4.0, 0}, std::pair{-1.0, 0}}) {
        model()->setSize(size);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(checked(Section::sizes, i), i == step) << size << " " << i;
    }

    model()->setDraw(false);
    EXPECT_TRUE(checked(Section::mode, 0));
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(checked(Section::tools, i));
    model()->setDraw(true);
    model()->setTool(Tool::arrow);
    EXPECT_TRUE(checked(Section::tools, 7));

    const std::pair<Dock, const char*> tuck[] = {{Dock::left, "chevron.left"},
                                                 {Dock::right, "chevron.right"},
                                                 {Dock::top, "chevron.up"},
                                                 {Dock::bottom, "chevron.down"},
                                                 {Dock::floating, "chevron.left"}};
    for (auto [dock, symbol] : tuck) {
        model()->setDock(dock);
        EXPECT_EQ(root()->control(find(Section::mode, 1)).symbol, symbol);
        EXPECT_TRUE(checked(Section::docks, int(dock)));
    }
}

TEST_F(Toolbar, TipsCarryShortcutsOnlyForActions) {
    auto tip = [&](Section s, int i) { return root()->control(find(s, i)).tip; };
    EXPECT_EQ(tip(Section::tools, 3), "Rub out (part of a stroke)  (Ctrl+Shift+4)");
    EXPECT_EQ(tip(Section::commands, 2), "Clear all ink  (Ctrl+Shift+C)");
    EXPECT_EQ(tip(Section::mode, 1), "Tuck the toolbar away  (Ctrl+Shift+T)");
    EXPECT_EQ(tip(Section::docks, 4), "Undock: float anywhere");
    EXPECT_EQ(tip(Section::commands, 4), "Settings: keyboard shortcuts");
    EXPECT_EQ(tip(Section::commands, 5), "Quit Sketchveil");
    EXPECT_EQ(tip(Section::colors, 0), "Color #FF3B30");
    EXPECT_EQ(tip(Section::sizes, 3), "Pen size 11");
}

TEST_F(Toolbar, ScaledCardAndFittingSize) {
    model()->setNatural({500, 60});
    model()->setScale(0.8);
    EXPECT_EQ(root()->fittingSize(), QSize(436, 84));
    EXPECT_EQ(root()->inputRegion().boundingRect(), QRect(18, 18, 400, 48));
}

TEST_F(Toolbar, HorizontalBarHasAGripAcrossIt) {
    model()->setDock(Dock::top);
    const QRectF grip = root()->controlRect(find(Section::grip, 0));
    EXPECT_EQ(grip.size(), QSizeF(16, 28));  // 4 by 28 with 6 on both sides along the bar
}

TEST_F(Toolbar, PanelFitsItsContentAgainstTheDockedEdge) {
    settle();
    const QRect g = controller->panel()->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(g.size(), root()->fittingSize());
    EXPECT_EQ(g.left(), screen.left() - 14);  // the card is 4 points from the left edge
    EXPECT_EQ(model()->natural(), root()->measuredNatural());
}

}  // namespace
}  // namespace sv
