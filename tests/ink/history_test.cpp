/*
 * Exercises History as a current list between two stacks. Recording moves the current list onto
 * the undo stack, empties the redo stack and drops the oldest entries beyond the limit; undo and
 * redo carry one snapshot across and return the list that is now current. Lists of integers check
 * order, limits and shared chunks, and strokes check identity.
 */
#include "ink/history.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "ink/new_chunks.h"
#include "ink/stroke.h"

namespace sv {
namespace {

using List = std::vector<int>;

using test::newChunks;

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
    // The empty list a history starts from is a snapshot too: this undo succeeds with an empty
    // list, while the next one returns no list at all.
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
    // Ten records push {} and then {1} to {9}; with room for three, {7}, {8} and {9} remain, and
    // {10} is current.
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
    // The stack now holds {} and {1} to {199}, exactly the limit; the next record pushes {200} and
    // so drops {}.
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
        // The limit counts steps back, not the current list, which is kept even when there is no
        // room for a step.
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
    // Undo and redo only move snapshots from one stack to the other, so the two here cannot
    // outgrow the limit on the way back.
    h.redo();
    h.redo();
    EXPECT_EQ(h.undoStack().size(), 2u);
    EXPECT_EQ(h.current(), List{2});
}

// A step copies the chunks around what it changed and shares the rest with the step before,
// also when it is recorded after an undo.
TEST(History, AStepSharesWhatItLeftAloneWithTheSnapshotBefore) {
    struct Case {
        const char* name;
        void (*change)(List&);
        std::size_t newChunksAtMost;
    } cases[] = {
        {"append", [](List& l) { l.push_back(-1); }, 2},
        {"erase in the middle", [](List& l) { l.erase(l.begin() + 500); }, 4},
        {"replace in the middle", [](List& l) { l[500] = -1; }, 4},
        {"clear", [](List& l) { l.clear(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list(1000);  // some thirty chunks
        std::iota(list.begin(), list.end(), 0);
        History<int> h;
        h.record(list);
        c.change(list);
        // The list is a plain vector with no tie to the chunks of the earlier snapshot, so the
        // recording itself has to find what is unchanged.
        h.record(list);
        EXPECT_EQ(h.current(), list);
        EXPECT_LE(newChunks(h.undoStack().back(), h.current()), c.newChunksAtMost);

        const auto undone = h.undo();
        ASSERT_TRUE(undone);
        // Copied out of the snapshot, so the change below cannot reach the history; the undone
        // list is now the one the next record is measured against.
        list = undone->toVector();
        c.change(list);
        h.record(list);
        EXPECT_EQ(h.current(), list);
        EXPECT_LE(newChunks(h.undoStack().back(), h.current()), c.newChunksAtMost);
    }
}

// The canvas tells lists apart by stroke identity, so a snapshot must hand back the very strokes
// recorded, not earlier ones that look the same.
TEST(History, SnapshotsHoldTheRecordedStrokesThemselves) {
    auto dot = [](double x) { return Stroke({{x, 0}}, {1, 0, 0, 1}, 2, false, false); };
    const Stroke a = dot(0), b = dot(1), c = dot(2);
    // Equal to b in looks but a stroke of its own: if recording compared looks alone, it would
    // keep b in the second snapshot.
    const Stroke twin = b.withPoints(b.points());
    History<Stroke> h;
    h.record({a, b, c});
    h.record({a, twin, c});
    const auto& now = h.current();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(now[0].sameAs(a));
    EXPECT_TRUE(now[1].sameAs(twin));
    EXPECT_TRUE(now[2].sameAs(c));
    const auto before = h.undo();
    ASSERT_TRUE(before);
    EXPECT_TRUE((*before)[1].sameAs(b));
}

}  // namespace
}  // namespace sv
