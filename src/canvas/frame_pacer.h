#pragma once

#include <QRegion>
#include <functional>
#include <memory>
#include <optional>

#include "canvas/frame_clock.h"

class QWidget;

namespace sv {

// Paces a widget's repaints to the frames of its screen: an area marked takes effect at once,
// but the widget paints at most once per frame, everything marked since the last paint together,
// when the next frame is due. The first mark after a pause is painted at once.
class FramePacer {
public:
    // `keepGoingByDefault` says, without a before-frame hook, whether frames go on while nothing
    // marks them.
    FramePacer(QWidget& widget, std::function<bool()> keepGoingByDefault);

    // Replaces the clock (by default real time and the event loop); what waits is marked again.
    void setClock(std::unique_ptr<FrameClock> clock);
    // The shortest time between two paints: one frame of the widget's screen.
    FrameClock::Duration frameInterval() const;
    // Runs first in every frame, before anything is painted; returns whether the next frame
    // comes one interval later even if nothing has marked it by then.
    void setBeforeFrame(std::function<bool()> hook) { beforeFrame_ = std::move(hook); }

    // Asks for `area` (widget coordinates; what lies outside the widget is dropped) to be painted
    // at the next frame.
    void mark(const QRegion& area);

    // The clock's time.
    FrameClock::Duration now() const { return clock_->now(); }
    // Runs `callback` once when the clock reaches `when` (at once if it has), before a frame
    // due then; replaces the one waiting. None, or an empty callback, for no alarm. It shares
    // the clock's one callback with the frames.
    void setAlarm(std::optional<FrameClock::Duration> when, std::function<void()> callback);

private:
    void frame();
    // Runs what is due on the clock: the alarm, then the frame.
    void wake();
    // Has the clock wake the pacer for the earlier of the frame and the alarm.
    void arm();

    QWidget& widget_;
    std::function<bool()> keepGoingByDefault_;
    std::unique_ptr<FrameClock> clock_;
    std::function<bool()> beforeFrame_;
    QRegion unpainted_;                             // marked since the last paint
    std::optional<FrameClock::Duration> frameDue_;  // when the next frame is painted
    std::optional<FrameClock::Duration> alarmDue_;
    std::function<void()> alarm_;
    std::optional<FrameClock::Duration> lastFrame_;
};

}  // namespace sv
