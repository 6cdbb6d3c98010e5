/*
 * Checks how LaserBurst turns stroke starts and ends into one shared opacity over time: full while
 * drawing and through a wait, then fading to zero. All times are durations handed in by the tests,
 * so nothing sleeps or reads a real clock. Strokes are fed in first, and the resulting times and
 * opacities are queried afterwards.
 */
#include "ink/laser_burst.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sv {
namespace {

using namespace std::chrono_literals;
using D = LaserBurst::Duration;

// Strokes as (start, end) on a clock the test chooses, then what the burst shows at given times.
struct Stroke {
    D start, end;
};
struct Seen {
    D at;
    double opacity;
};

// No delay or fade is set here, so the expected times pin the defaults: a 1500 ms wait and a 500
// ms fade. A stroke ending at 200 ms starts to fade at 1700 and is gone at 2200. In the third case
// the first stroke alone would fade from 1600 to 2100, so the start at 1800 lands inside that
// fade.
TEST(LaserBurst, StrokesWithinTheDelayKeepTheBurstAndItFadesAsOne) {
    struct Case {
        const char* name;
        std::vector<Stroke> strokes;
        std::optional<D> fadeStart, gone;
        std::vector<Seen> seen;
    } cases[] = {
        {"one stroke: full during the wait, half way through the fade, nothing after",
         {{0ms, 200ms}},
         1700ms,
         2200ms,
         {{100ms, 1}, {1700ms, 1}, {1950ms, 0.5}, {2200ms, 0}, {5s, 0}}},
        {"a second stroke within the delay restarts the wait for both",
         {{0ms, 100ms}, {1000ms, 1200ms}},
         2700ms,
         3200ms,
         {{1600ms, 1}, {2700ms, 1}, {2950ms, 0.5}, {3200ms, 0}}},
        {"a stroke begun during the fade brings the burst back to full strength",
         {{0ms, 100ms}, {1800ms, 1900ms}},
         3400ms,
         3900ms,
         {{1850ms, 1}, {2000ms, 1}, {3650ms, 0.5}, {3900ms, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaserBurst burst;
        for (const Stroke& s : c.strokes) {
            burst.strokeStarted();
            EXPECT_EQ(burst.opacity(s.start), 1);
            EXPECT_FALSE(burst.goneAt()) << "nothing ends while a stroke is drawn";
            burst.strokeEnded(s.end);
        }
        EXPECT_EQ(burst.fadeStart(), c.fadeStart);
        EXPECT_EQ(burst.goneAt(), c.gone);
        for (const Seen& s : c.seen) {
            EXPECT_DOUBLE_EQ(burst.opacity(s.at), s.opacity) << s.at.count();
            EXPECT_EQ(burst.shown(s.at), s.opacity > 0) << s.at.count();
        }
    }
}

// Two strokes at once (two fingers): the wait starts when the last of them ends.
TEST(LaserBurst, TheWaitStartsWhenTheLastStrokeInProgressEnds) {
    LaserBurst burst;
    burst.strokeStarted();
    burst.strokeStarted();
    burst.strokeEnded(200ms);
    EXPECT_FALSE(burst.fadeStart());
    // Counted from the first end, the burst would be gone by 2200 ms.
    EXPECT_EQ(burst.opacity(5s), 1);
    burst.strokeEnded(6s);
    EXPECT_EQ(burst.fadeStart(), 7500ms);
}

TEST(LaserBurst, WithoutAFadeTheBurstIsGoneWhenTheWaitEnds) {
    LaserBurst burst;
    burst.setDelay(1s);
    burst.setFade(0ms);
    EXPECT_FALSE(burst.shown(0ms)) << "no stroke, nothing shown";
    EXPECT_FALSE(burst.goneAt());
    burst.strokeStarted();
    burst.strokeEnded(100ms);
    EXPECT_EQ(burst.goneAt(), 1100ms);
    // With no fade, opacity steps from 1 to 0 exactly at 100 + 1000 ms.
    EXPECT_EQ(burst.opacity(1099ms), 1);
    EXPECT_EQ(burst.opacity(1100ms), 0);
    EXPECT_FALSE(burst.shown(1100ms));
}

}  // namespace
}  // namespace sv
