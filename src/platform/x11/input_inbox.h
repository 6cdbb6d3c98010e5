#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/x11/pointer_event.h"

namespace sv {

// Pointer events read from a connection of their own, waiting to go out in order with the input
// that another connection (Qt's) brings. Two connections have no order between them; the
// server's times and markers give it back:
//  - A press goes out once everything the other connection brought before it has been read
//    there. A marker sent through that connection after the press was read says so when it
//    comes back, and so does the user's own input read there with a later time than the press.
//  - Before input read on the other connection is handled, the events until its time go first.
// Whatever waits behind a press waits with it.
class InputInbox {
public:
    // An event just read, after every marker sent so far.
    void add(const PointerEvent& e) { waiting_.push_back({e, markersSent_}); }

    // The number of a marker about to be sent.
    std::uint32_t sendMarker() { return ++markersSent_; }
    // A marker came back through the other connection: what was read before it was sent has
    // been read there.
    void markerBack(std::uint32_t number);

    struct Out {
        std::vector<PointerEvent> events;  // in order
        bool needsMarker = false;          // a press waits for a marker that is not on its way
    };
    // What may go out now: up to the first event later than `until`, or the first press not
    // cleared. `inputAt` is the time of the user's input just read on the other connection,
    // which clears a press of an earlier time.
    Out take(std::optional<std::uint32_t> until = std::nullopt,
             std::optional<std::uint32_t> inputAt = std::nullopt);

    bool empty() const { return waiting_.empty(); }
    void clear() { waiting_.clear(); }

private:
    struct Read {
        PointerEvent event;
        std::uint32_t markersSent = 0;  // before it was read
    };
    std::deque<Read> waiting_;
    std::uint32_t markersSent_ = 0;
    std::uint32_t markersBack_ = 0;
};

}  // namespace sv
