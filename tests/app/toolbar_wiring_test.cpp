// The controller's side of the toolbar: clicks on the real panel of a started controller reach
// their commands, and what the controller owns (shortcuts, the natural size) reaches the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "app/app_controller.h"
#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "shortcuts/settings_view.h"
#include "shortcuts/settings_window.h"
#include "support/controller_fixture.h"
#include "support/mouse.h"
#include "tips/tip_controller.h"
#include "toolbar/toolbar_panel.h"
#include "toolbar/toolbar_root.h"

namespace sv {
namespace {

using ToolbarLayout::Section;

class ToolbarWiring : public test::ControllerFixture {
protected:
    void SetUp() override {
        make(/*start=*/true);
        settle();
        mouse = test::Mouse(root());
    }
    void TearDown() override { TipController::shared().hideNow(); }

    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    ToolbarRoot* root() const { return controller->panel()->root(); }
    ToolbarModel* model() const { return controller->model(); }
    CanvasView* canvas() const { return controller->overlays().front()->canvas(); }

    int find(Section section, int index) const {
        for (int i = 0; i < root()->controlCount(); ++i) {
            if (root()->item(i).section == section && root()->item(i).index == index) return i;
        }
        return -1;
    }
    void click(Section section, int index) {
        const QPointF p = root()->controlRect(find(section, index)).center();
        mouse.press(p);
        mouse.release(p);
        settle();
    }

    test::Mouse mouse{nullptr};
};

TEST_F(ToolbarWiring, ControlsCallTheirCommands) {
    click(Section::mode, 0);
    EXPECT_FALSE(controller->draw());
    click(Section::colors, 4);
    EXPECT_EQ(controller->settings().color, "#0A84FF");
    EXPECT_TRUE(controller->draw());
    click(Section::tools, 5);
    EXPECT_EQ(controller->tool(), Tool::box);
    click(Section::sizes, 4);  // 16
    EXPECT_EQ(controller->size(), 16);
    EXPECT_EQ(canvas()->penSize(), 16);
    EXPECT_EQ(onDisk().size, 16);
    click(Section::commands, 3);  // eye: hide the ink
    EXPECT_FALSE(controller->inkVisible());
    EXPECT_EQ(root()->control(find(Section::commands, 3)).symbol, "eye.slash");
    click(Section::commands, 3);
    EXPECT_TRUE(controller->inkVisible());
    EXPECT_EQ(root()->control(find(Section::commands, 3)).symbol, "eye");
    click(Section::docks, 2);  // top
    settle();
    EXPECT_EQ(model()->dock(), Dock::top);
    EXPECT_EQ(onDisk().dockSide, "Top");
}

TEST_F(ToolbarWiring, UndoRedoClearAndTheSettingsWindow) {
    canvas()->inject(Stroke({{0, 5}, {10, 5}}, {1, 0, 0, 1}, 2, false, false));
    click(Section::commands, 0);
    EXPECT_TRUE(canvas()->strokes().empty());
    click(Section::commands, 1);
    EXPECT_EQ(canvas()->strokes().size(), 1u);
    click(Section::commands, 2);
    EXPECT_TRUE(canvas()->strokes().empty());

    click(Section::commands, 4);
    ASSERT_TRUE(controller->settingsWindow());
    controller->settingsWindow()->close();
    settle();
}

TEST_F(ToolbarWiring, QuitUnregistersBeforeTerminating) {
    log.clear();
    click(Section::commands, 5);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "unregister");
    EXPECT_EQ(log.back(), "terminate");
}

TEST_F(ToolbarWiring, TuckThenPillTapExpandsAndADragMovesInstead) {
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

// The pill takes the place of the tuck button (at the bar's top) and the bar opens from the
// pill, docked or floating; a floating pill comes back there after a restart.
TEST_F(ToolbarWiring, ThePillAppearsWhereTheBarWasAndComesBackThere) {
    struct Case {
        const char* what;
        int dockIndex;  // in the dock chooser
    };
    for (const Case& c : {Case{"left", 0}, Case{"right", 1}, Case{"floating", 4}}) {
        SCOPED_TRACE(c.what);
        click(Section::docks, c.dockIndex);
        settle();
        const QRect bar = controller->panel()->geometry();
        ASSERT_GT(bar.height(), 200);

        click(Section::mode, 1);  // tuck
        settle();
        ASSERT_TRUE(model()->collapsed());
        const QRect pill = controller->panel()->geometry();
        EXPECT_EQ(pill.top(), bar.top());
        // Against the docked edge, the same gap: the right one for a bar docked right.
        if (c.dockIndex == 1) {
            EXPECT_EQ(pill.right(), bar.right());
        } else {
            EXPECT_EQ(pill.left(), bar.left());
        }

        if (c.dockIndex == 4) {
            make(/*start=*/true);
            settle();
            mouse = test::Mouse(root());
            ASSERT_TRUE(model()->collapsed());
            EXPECT_EQ(controller->panel()->geometry(), pill);
        }

        mouse.press(QPointF(41, 41));  // a tap on the pill
        mouse.release(QPointF(41, 41));
        settle();
        ASSERT_FALSE(model()->collapsed());
        EXPECT_EQ(controller->panel()->geometry(), bar);
    }
}

TEST_F(ToolbarWiring, PanelFitsItsContentAgainstTheDockedEdge) {
    settle();
    const QRect g = controller->panel()->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(g.size(), root()->fittingSize());
    EXPECT_EQ(g.left(), screen.left() - 14);  // the card is 4 points from the left edge
    EXPECT_EQ(model()->natural(), root()->measuredNatural());
}

TEST_F(ToolbarWiring, SavedShortcutsReachTheTips) {
    auto penTip = [&] { return root()->control(find(Section::tools, 0)).tip; };
    EXPECT_EQ(penTip(), "Pen  (Ctrl+Shift+1)");
    controller->openSettings();
    SettingsView* view = controller->settingsWindow()->view();
    view->set("pen", "Ctrl+Shift+K");
    EXPECT_EQ(penTip(), "Pen  (Ctrl+Shift+1)");  // a draft is not saved
    view->saveButton()->click();
    settle();
    EXPECT_EQ(penTip(), "Pen  (Ctrl+Shift+K)");

    // Cancelling after a change leaves the saved shortcuts.
    controller->openSettings();
    controller->settingsWindow()->view()->clearButton("pen")->click();
    controller->settingsWindow()->view()->cancelButton()->click();
    settle();
    EXPECT_EQ(penTip(), "Pen  (Ctrl+Shift+K)");

    // A restart shows the saved shortcut from the start.
    make(/*start=*/true);
    settle();
    EXPECT_EQ(penTip(), "Pen  (Ctrl+Shift+K)");
}

}  // namespace
}  // namespace sv
