// Commands from outside reach the same actions as the keys, and only those.
#include <gtest/gtest.h>

#include "shortcuts/action_table.h"
#include "support/controller_fixture.h"

namespace sv {
namespace {

using Perform = test::ControllerFixture;

// --list-actions and the socket's reader know the table without a controller: every row of it
// must have a handler in the controller, in table order.
TEST_F(Perform, EveryActionOfTheTableHasAHandler) {
    started();
    const auto table = actionTable();
    ASSERT_EQ(table.size(), controller->actions().size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].id, controller->actions()[i].id);
        EXPECT_EQ(table[i].label, controller->actions()[i].label);
        EXPECT_TRUE(controller->actions()[i].run) << table[i].id;
    }
}

TEST_F(Perform, RunsActionsShowAndQuitAndRefusesTheRest) {
    // Before the event loop has started the controller: the command starts it.
    EXPECT_TRUE(controller->perform("box"));
    EXPECT_EQ(controller->tool(), Tool::box);
    EXPECT_FALSE(controller->overlays().empty());

    EXPECT_TRUE(controller->perform("toggleOverlay"));
    EXPECT_FALSE(controller->inkVisible());
    EXPECT_TRUE(controller->perform("show"));
    EXPECT_TRUE(controller->inkVisible());

    for (const char* other : {"", "Pen", "showEverything", "paint"})
        EXPECT_FALSE(controller->perform(other)) << other;
    EXPECT_EQ(controller->tool(), Tool::box);

    EXPECT_TRUE(log.empty() || log.back() != "terminate");
    EXPECT_TRUE(controller->perform("quit"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "terminate");
}

}  // namespace
}  // namespace sv
