#include "ink/history.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using List = std::vector<int>;

TEST(History, NewHistoryHasNothingToUndoOrRedo) {
    History<int> h;
    EXPECT_EQ(h.limit(), 200);
    EXPECT_FALSE(h.undo());
    EXPECT_FALSE(h.redo());
}

TEST(History, UndoAndRedoWalkTheSnapshots) {
    History<int> h;
    h.record({1});
    h.record({1, 2});
    EXPECT_EQ(h.undo(), List{1});
    EXPECT_EQ(h.undo(), List{});
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.redo(), List{1});
    EXPECT_EQ(h.redo(), (List{1, 2}));
    EXPECT_FALSE(h.redo());
}

TEST(History, RecordAfterUndoForgetsRedo) {
    History<int> h;
    h.record({1});
    h.undo();
    h.record({2});
    EXPECT_TRUE(h.redoStack().empty());
    EXPECT_FALSE(h.redo());
}

TEST(History, LimitKeepsTheNewestSteps) {
    History<int> h(3);
    for (int i = 1; i <= 10; ++i)
        h.record({i});
    EXPECT_EQ(h.undoStack().size(), 3u);
    EXPECT_EQ(h.undo(), List{9});
    EXPECT_EQ(h.undo(), List{8});
    EXPECT_EQ(h.undo(), List{7});
    EXPECT_FALSE(h.undo());
}

TEST(History, RecordingTheSameListTwiceMakesTwoSteps) {
    History<int> h;
    h.record({5});
    h.record({5});
    EXPECT_EQ(h.undo(), List{5});
    EXPECT_EQ(h.undo(), List{});
}

TEST(History, DefaultLimitDropsTheInitialEmptyListAtRecord201) {
    History<int> h;
    for (int i = 1; i <= 200; ++i)
        h.record({i});
    EXPECT_EQ(h.undoStack().front(), List{});
    h.record({201});
    EXPECT_EQ(h.undoStack().size(), 200u);
    EXPECT_EQ(h.undoStack().front(), List{1});
}

TEST(History, ZeroAndNegativeLimitsKeepNoSteps) {
    for (int limit : {0, -5}) {
        History<int> h(limit);
        h.record({1});
        h.record({2});
        EXPECT_FALSE(h.undo()) << limit;
        EXPECT_EQ(h.current(), List{2});
    }
}

TEST(History, RedoDoesNotTrimButStacksStayWithinTheLimit) {
    History<int> h(2);
    h.record({1});
    h.record({2});
    h.undo();
    h.undo();
    EXPECT_EQ(h.redoStack().size(), 2u);
    h.redo();
    h.redo();
    EXPECT_EQ(h.undoStack().size(), 2u);
    EXPECT_EQ(h.current(), List{2});
}

}  // namespace
}  // namespace sv
