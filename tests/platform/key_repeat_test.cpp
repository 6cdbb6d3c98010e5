// Which presses are a held key repeating, as the X11 and portal back ends describe their events.
#include "platform/key_repeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

// With a gap of 1, a press at the very time of the release is a repeat (500 and 500), while one a
// single unit later counts (20 and 21). Since no event is missed under this rule, a second press
// without a release between is a repeat from the start.
constexpr KeyRepeat::Rule kX11{.gap = 1, .seesEveryEvent = true};
// A press 4 ms after the release (100, 104) is a repeat and one 5 ms after it (100, 105) counts,
// so the gap itself is already outside. A second lone press still counts until some release, of
// whichever key, has been seen.
constexpr KeyRepeat::Rule kPortal{.gap = 5, .seesEveryEvent = false};

// The key goes unread for forgetAll, and the time for both forget kinds, so those events leave
// them at their defaults.
struct Event {
    enum Kind { press, release, forgetAllBut, forgetAll } kind;
    std::string key;
    std::int64_t time = 0;
};

Event down(const char* key, std::int64_t time) {
    return {Event::press, key, time};
}
Event up(const char* key, std::int64_t time) {
    return {Event::release, key, time};
}

// The list holds one entry per press and none for the other events, so it is usually shorter than
// the events.
struct Case {
    const char* name;
    KeyRepeat::Rule rule;
    std::vector<Event> events;
    std::vector<bool> counted;  // for each press: a person's press
};

TEST(KeyRepeat, AHeldKeyCountsOnce) {
    const Event newBindings{Event::forgetAll, {}};
    // In the wrap case the time goes from 4294967295, the largest 32-bit value, to 0. The press
    // must count as one unit late, although plain subtraction gives a negative number, which is
    // below the gap.
    const Case cases[] = {
        {"x11: a press counts", kX11, {down("a", 10)}, {true}},
        {"x11: auto-repeat is a release and a press at one time",
         kX11,
         {down("a", 10), up("a", 500), down("a", 500), up("a", 530), down("a", 530)},
         {true, false, false}},
        {"x11: pressed again a millisecond after the release",
         kX11,
         {down("a", 10), up("a", 20), down("a", 21)},
         {true, true}},
        {"x11: a press with no release since",
         kX11,
         {down("a", 10), down("a", 900)},
         {true, false}},
        {"x11: keys are apart", kX11, {down("a", 10), down("b", 10)}, {true, true}},
        {"x11: a release of one key leaves another down",
         kX11,
         {down("a", 10), down("b", 11), up("a", 20), down("b", 30)},
         {true, true, false}},
        {"x11: a release of a key whose press went elsewhere",
         kX11,
         {up("a", 10), down("a", 10)},
         {true}},
        {"x11: the time stamp wrapped",
         kX11,
         {down("a", 4294967295), up("a", 4294967295), down("a", 0)},
         {true, true}},
        {"x11: a grab ended: other keys start afresh, the released one still repeats",
         kX11,
         {down("a", 1),
          down("b", 2),
          up("a", 3),
          {Event::forgetAllBut, "a"},
          down("b", 4),
          down("a", 3)},
         {true, true, true, false}},
        {"portal: a lone press while down, before any release was seen",
         kPortal,
         {down("a", 0), down("a", 400)},
         {true, true}},
        {"portal: a lone press while down, once releases come",
         kPortal,
         {down("b", 0), up("b", 50), down("a", 100), down("a", 400)},
         {true, true, false}},
        {"portal: release and press within 5 ms",
         kPortal,
         {down("a", 0), up("a", 100), down("a", 104)},
         {true, false}},
        {"portal: release and press 5 ms apart",
         kPortal,
         {down("a", 0), up("a", 100), down("a", 105)},
         {true, true}},
        {"portal: a release tells the key was down though its press was not seen",
         kPortal,
         {up("a", 100), down("a", 102)},
         {false}},
        {"portal: new bindings forget the keys but not that releases come",
         kPortal,
         {down("a", 0), up("a", 1), newBindings, down("a", 2), down("a", 60)},
         {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, because what it has learnt about keys and releases would
        // otherwise change the next case's answers.
        KeyRepeat repeats(c.rule);
        std::vector<bool> counted;
        for (const Event& e : c.events) {
            switch (e.kind) {
                case Event::press:
                    counted.push_back(repeats.press(e.key, e.time));
                    break;
                case Event::release:
                    repeats.release(e.key, e.time);
                    break;
                case Event::forgetAllBut:
                    repeats.forgetAllBut(e.key);
                    break;
                case Event::forgetAll:
                    repeats.forgetAll();
                    break;
            }
        }
        // Comparing whole vectors also catches a case whose list has too few or too many entries.
        EXPECT_EQ(counted, c.counted);
    }
}

}  // namespace
}  // namespace sv
