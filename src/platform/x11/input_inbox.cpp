/*
 * Lets queued events out from the front, weighing the marker count stored with each press against
 * the highest marker returned.
 */
#include "platform/x11/input_inbox.h"

#include <algorithm>

#include "platform/x11/server_time.h"

namespace sv {

void InputInbox::markerBack(std::uint32_t number) {
    // A lower number coming back late must not undo a higher one.
    markersBack_ = std::max(markersBack_, number);
}

InputInbox::Out InputInbox::take(std::optional<std::uint32_t> until,
                                 std::optional<std::uint32_t> inputAt) {
    Out out;
    while (!waiting_.empty()) {
        const Read& r = waiting_.front();
        if (until && serverTimeBefore(*until, r.event.time)) break;
        // Input of the same millisecond may have come either side of the press.
        const bool cleared =
            markersBack_ > r.markersSent || (inputAt && serverTimeBefore(r.event.time, *inputAt));
        if (r.event.kind == PointerEvent::Kind::press && !cleared) {
            // A press read after 3 markers needs number 4: with 3 sent, one is asked for; with 4
            // sent, it is already under way.
            out.needsMarker = markersSent_ <= r.markersSent;
            break;
        }
        out.events.push_back(r.event);
        waiting_.pop_front();
    }
    return out;
}

}  // namespace sv
