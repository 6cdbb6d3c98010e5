/*
 * Checks when InputInbox lets pointer events out. Crossings and moves leave take() at once, but a
 * press and whatever was added after it stay inside until something proves the press may go. That
 * proof is a marker sent after the press was added and handed back through markerBack(), or
 * another input with a later time passed to take(). needsMarker tells the caller that a held press
 * has no such marker on its way.
 */
#include "platform/x11/input_inbox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sv {
namespace {

using Kind = PointerEvent::Kind;

// Fills in only the kind and the time. Times within one test differ, so a list of them identifies
// the events and their order.
PointerEvent event(Kind kind, std::uint32_t time) {
    PointerEvent e;
    e.kind = kind;
    e.time = time;
    return e;
}

std::vector<std::uint32_t> times(const InputInbox::Out& out) {
    std::vector<std::uint32_t> t;
    for (const PointerEvent& e : out.events)
        t.push_back(e.time);
    return t;
}

using Times = std::vector<std::uint32_t>;

TEST(InputInbox, MovesGoAtOnceAndAPressWaitsWithWhatFollowsForAMarkerSentAfterIt) {
    InputInbox inbox;
    inbox.add(event(Kind::enter, 10));
    inbox.add(event(Kind::motion, 11));
    const std::uint32_t early = inbox.sendMarker();  // before the press was read: no proof
    inbox.add(event(Kind::press, 12));
    inbox.add(event(Kind::motion, 13));

    InputInbox::Out out = inbox.take();
    EXPECT_EQ(times(out), (Times{10, 11}));
    EXPECT_TRUE(out.needsMarker);

    inbox.markerBack(early);
    out = inbox.take();
    EXPECT_TRUE(out.events.empty());
    EXPECT_TRUE(out.needsMarker);

    const std::uint32_t marker = inbox.sendMarker();
    out = inbox.take();
    EXPECT_TRUE(out.events.empty());
    EXPECT_FALSE(out.needsMarker) << "one marker on its way is enough";

    // Added after the marker went, yet it leaves with the press: the marker has to be later than
    // the press, not than the release behind it.
    inbox.add(event(Kind::release, 14));
    inbox.markerBack(marker);
    EXPECT_EQ(times(inbox.take()), (Times{12, 13, 14}));
    EXPECT_TRUE(inbox.empty());
}

TEST(InputInbox, APressReadAfterTheMarkerWasSentWaitsForTheNextOne) {
    InputInbox inbox;
    inbox.add(event(Kind::press, 10));
    const std::uint32_t first = inbox.sendMarker();
    inbox.add(event(Kind::release, 11));
    inbox.add(event(Kind::press, 12));  // a second click, read after the marker went
    inbox.add(event(Kind::release, 13));
    inbox.markerBack(first);
    const InputInbox::Out out = inbox.take();
    EXPECT_EQ(times(out), (Times{10, 11}));
    EXPECT_TRUE(out.needsMarker);
}

TEST(InputInbox, OtherInputTakesWhatCameUntilItsTimeAndALaterOneClearsAPress) {
    struct Case {
        const char* name;
        std::uint32_t until;
        bool userInput;  // a key or button, not a crossing
        Times out;
    };
    // A stroke: a move, a press at 20, moves and the release at 23.
    const std::vector<Case> cases{
        {"a crossing before the press", 15, false, {10}},
        {"a crossing after the release", 30, false, {10}},
        {"a key after the release", 30, true, {10, 20, 21, 22, 23}},
        {"a key in the middle of the stroke", 21, true, {10, 20, 21}},
        {"a key in the millisecond of the press", 20, true, {10}},
    };
    for (const Case& c : cases) {
        InputInbox inbox;
        for (const auto& [kind, time] :
             std::vector<std::pair<Kind, std::uint32_t>>{{Kind::motion, 10},
                                                         {Kind::press, 20},
                                                         {Kind::motion, 21},
                                                         {Kind::motion, 22},
                                                         {Kind::release, 23}})
            inbox.add(event(kind, time));
        // Only a key or button gives its time as proof. A limit of 30 from a crossing leaves 20 to
        // 23 inside, while a key at 21 frees 20 and 21; a key at 20 ties with the press and frees
        // nothing beyond 10.
        const auto inputAt = c.userInput ? std::optional(c.until) : std::nullopt;
        EXPECT_EQ(times(inbox.take(c.until, inputAt)), c.out) << c.name;
    }
}

TEST(InputInbox, TimesCompareAcrossTheWrapOfTheServerClock) {
    InputInbox inbox;
    // In unsigned 32-bit arithmetic 0x10 - 0xfffffff0 is 0x20, so the key is 32 ms after the
    // press; a plain comparison would call it earlier and keep the press inside.
    inbox.add(event(Kind::press, 0xfffffff0u));
    inbox.add(event(Kind::motion, 0x00000005u));
    // A key just after the wrap is later than both.
    EXPECT_EQ(times(inbox.take(0x00000010u, 0x00000010u)), (Times{0xfffffff0u, 0x00000005u}));
}

}  // namespace
}  // namespace sv
