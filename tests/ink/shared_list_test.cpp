#include "ink/shared_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <utility>

#include "ink/new_chunks.h"

namespace sv {
namespace {

// A small fan-out makes trees of several levels out of a few dozen elements.
constexpr std::size_t fanout = 4;
using List = SharedList<int, fanout>;
using Model = std::vector<int>;

Model count(std::size_t n, int first = 0) {
    Model v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Equal to the model read every way, and shaped as the B-tree should be: chunks at least half
// full unless there is only one, and no taller than half-full nodes allow.
void expectHolds(const List& list, const Model& model) {
    ASSERT_EQ(list.size(), model.size());
    EXPECT_EQ(list.empty(), model.empty());
    EXPECT_EQ(list, model);  // through the iterator
    EXPECT_EQ(list.toVector(), model);
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(list[i], model[i]) << "at " << i;
    const auto chunks = list.chunks();
    for (const auto& c : chunks) {
        EXPECT_LE(c.size(), fanout);
        if (chunks.size() > 1) {
            EXPECT_GE(c.size(), fanout / 2);
        }
    }
    // A root of two children over nodes of at least F/2 entries: 2 * (F/2)^height elements.
    std::uint64_t least = 2;
    for (int h = 1; h < list.height(); ++h)
        least *= fanout / 2;
    if (list.height() > 0) {
        EXPECT_LE(least * (fanout / 2), model.size()) << list.height();
    }
}

using test::newChunks;

TEST(SharedList, ReplacedMatchesAVectorAndSharesTheChunksAwayFromTheChange) {
    struct Case {
        const char* name;
        std::size_t size, from, to, inserted;
    } cases[] = {
        {"append to nothing", 0, 0, 0, 1},
        {"build several levels", 0, 0, 0, 100},
        {"append one", 100, 100, 100, 1},
        {"append many", 100, 100, 100, 37},
        {"prepend one", 100, 0, 0, 1},
        {"insert one in the middle", 100, 50, 50, 1},
        {"insert many in the middle", 100, 50, 50, 40},
        {"erase one in the middle", 100, 50, 51, 0},
        {"erase one at a chunk edge", 100, 48, 49, 0},
        {"erase the first", 100, 0, 1, 0},
        {"erase the last", 100, 99, 100, 0},
        {"erase a long run", 100, 10, 90, 0},
        {"erase all but the ends", 100, 1, 99, 0},
        {"replace one by two", 100, 41, 42, 2},
        {"clear", 100, 0, 100, 0},
        {"replace everything", 100, 0, 100, 5},
        {"edit the only chunk", 3, 1, 2, 0},
        {"overfill the only chunk", 4, 2, 2, 1},
        {"nothing to do", 30, 12, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model model = count(c.size);
        const List before(model);
        const Model items = count(c.inserted, 1000);
        const List after = before.replaced(c.from, c.to, items);

        Model expected = model;
        expected.erase(expected.begin() + c.from, expected.begin() + c.to);
        expected.insert(expected.begin() + c.from, items.begin(), items.end());
        expectHolds(after, expected);
        expectHolds(before, model);

        // A change copies the chunks it cuts and at most one neighbour on each side, into
        // which an underfull remnant is merged; everything beyond is the same memory.
        std::set<const int*> kept;
        for (const auto& ch : after.chunks())
            kept.insert(ch.data());
        std::size_t at = 0;
        for (const auto& ch : before.chunks()) {
            const std::size_t end = at + ch.size();
            if (end + 2 * fanout <= c.from || at >= c.to + 2 * fanout) {
                EXPECT_TRUE(kept.count(ch.data())) << "chunk at " << at;
            }
            at = end;
        }
        EXPECT_LE(newChunks(before, after), (c.inserted + fanout - 1) / fanout + 4);
    }
}

TEST(SharedList, ChangedToSharesWhatTheNewListKeptAtItsStartAndEnd) {
    const Model long40 = count(40);
    auto with = [&](auto change) {
        Model v = long40;
        change(v);
        return v;
    };
    struct Case {
        const char* name;
        Model before, after;
        std::size_t newChunksAtMost;
    } cases[] = {
        {"the same list", long40, long40, 0},
        {"append", long40, count(41), 2},
        {"prepend", long40, with([](Model& v) { v.insert(v.begin(), -1); }), 2},
        {"erase in the middle", long40, with([](Model& v) { v.erase(v.begin() + 21); }), 4},
        {"replace in the middle", long40, with([](Model& v) { v[21] = -1; }), 4},
        {"clear", long40, {}, 0},
        {"from nothing", {}, long40, 10},
        {"nothing in common", long40, count(40, 100), 10},
        // Kept start and kept end must not overlap where values repeat.
        {"shorter run of repeats", {1, 1, 1}, {1, 1}, 1},
        {"longer run of repeats", {5, 5}, {5, 5, 5}, 1},
        {"drop the middle of a palindrome", {1, 2, 1}, {1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const List before(c.before);
        const List after = before.changedTo(c.after);
        expectHolds(after, c.after);
        expectHolds(before, c.before);
        EXPECT_LE(newChunks(before, after), c.newChunksAtMost);
    }
}

TEST(SharedList, EveryVersionKeepsItsElementsThroughALongRunOfEdits) {
    // Mostly edits of the newest version, sometimes of one of the last twenty (an edit after
    // undo), so versions share chunks in every pattern; later edits must never show in earlier
    // versions. Lists grow to some hundreds of elements, six levels at this fan-out, and are cut
    // back now and then.
    std::mt19937 random(20240611);
    auto below = [&](std::size_t n) { return n == 0 ? 0 : random() % n; };
    std::vector<std::pair<List, Model>> versions{{List(), Model()}};
    int fresh = 0;
    for (int step = 0; step < 1500; ++step) {
        const std::size_t back =
            step % 8 == 7 ? below(std::min<std::size_t>(versions.size(), 20)) : 0;
        const auto [list, model] = versions[versions.size() - 1 - back];
        const std::size_t from = below(model.size() + 1);
        const std::size_t to =
            step % 300 == 299 ? model.size()
                              : from + below(std::min<std::size_t>(model.size() - from, 4) + 1);
        Model items(below(8));
        for (int& x : items)
            x = fresh++;
        Model changed = model;
        changed.erase(changed.begin() + from, changed.begin() + to);
        changed.insert(changed.begin() + from, items.begin(), items.end());
        versions.emplace_back(list.replaced(from, to, items), changed);
        SCOPED_TRACE(testing::Message() << "step " << step << ": [" << from << ", " << to << ") of "
                                        << model.size() << " by " << items.size());
        expectHolds(versions.back().first, versions.back().second);
        if (testing::Test::HasFailure()) return;  // the first broken step tells enough
    }
    for (const auto& [list, model] : versions)
        EXPECT_EQ(list, model);
}

}  // namespace
}  // namespace sv
