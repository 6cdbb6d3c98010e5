// The controller on two screens that have no names, so no display numbers: each still gets an
// overlay of its own, and a rebuild keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "app/app_controller.h"
#include "canvas/canvas_view.h"
#include "canvas/overlay_window.h"
#include "support/controller_fixture.h"

namespace sv {
namespace {

class UnnamedScreens : public test::ControllerFixture {};

TEST_F(UnnamedScreens, EachGetsItsOwnOverlayAndARebuildKeepsThem) {
    const auto screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_TRUE(screens[0]->name().isEmpty() && screens[1]->name().isEmpty());
    started();
    const auto overlays = controller->overlays();
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[0]->geometry(), screens[0]->geometry());
    EXPECT_EQ(overlays[1]->geometry(), screens[1]->geometry());
    EXPECT_FALSE(overlays[0]->displayID());

    overlays[1]->canvas()->inject(Stroke({{0, 5}, {10, 5}}, {1, 0, 0, 1}, 2, false, false));
    emit screens[1]->geometryChanged(screens[1]->geometry());
    QApplication::processEvents();
    EXPECT_EQ(controller->overlays(), overlays);
    EXPECT_EQ(overlays[1]->canvas()->strokes().size(), 1u);
}

}  // namespace
}  // namespace sv
