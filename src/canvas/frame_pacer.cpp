#include "canvas/frame_pacer.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "canvas/ink_layer.h"

namespace sv {

namespace {

// What a frame paints of the area marked since the last one. The pieces a drag marks overlap
// along its path; each rectangle costs a fill, a copy, a transfer to the server and a composite of
// its own, so when their bounding rectangle is not much larger it is painted as one.
QRegion paintedArea(const QRegion& area) {
    if (area.rectCount() < 2) return area;
    const QRect box = area.boundingRect();
    qint64 covered = 0;
    for (const QRect& r : area)
        covered += qint64(r.width()) * r.height();
    return qint64(box.width()) * box.height() <= 2 * covered ? QRegion(box) : area;
}

}  // namespace

FramePacer::FramePacer(QWidget& widget, std::function<bool()> keepGoingByDefault)
    : widget_(widget),
      keepGoingByDefault_(std::move(keepGoingByDefault)),
      clock_(std::make_unique<TimerFrameClock>()) {}

void FramePacer::setClock(std::unique_ptr<FrameClock> clock) {
    clock_ = std::move(clock);  // a callback the old clock still held goes with it
    frameDue_.reset();
    lastFrame_.reset();
    mark(std::exchange(unpainted_, QRegion()));
    arm();
}

FrameClock::Duration FramePacer::frameInterval() const {
    const QScreen* s = widget_.screen();
    return frameIntervalFor(s ? s->refreshRate() : 0);
}

void FramePacer::mark(const QRegion& area) {
    const QRegion visible = area.intersected(widget_.rect());
    if (visible.isEmpty()) return;
    unpainted_ = boundedArea(unpainted_ + visible);
    if (frameDue_) return;
    // The first change after a pause is painted at once; later ones wait for the next frame.
    const FrameClock::Duration now = clock_->now();
    frameDue_ = lastFrame_ ? std::max(now, *lastFrame_ + frameInterval()) : now;
    arm();
}

void FramePacer::setAlarm(std::optional<FrameClock::Duration> when,
                          std::function<void()> callback) {
    alarm_ = when ? std::move(callback) : nullptr;
    alarmDue_ = alarm_ ? when : std::nullopt;
    arm();
}

void FramePacer::arm() {
    std::optional<FrameClock::Duration> next = frameDue_;
    if (alarmDue_ && (!next || *alarmDue_ < *next)) next = alarmDue_;
    // With nothing due the clock keeps what it holds: waking early does nothing.
    if (next) clock_->schedule(*next - clock_->now(), [this] { wake(); });
}

void FramePacer::wake() {
    if (alarmDue_ && *alarmDue_ <= clock_->now()) {
        alarmDue_.reset();
        // It may set the next alarm or mark an area for the frame due now.
        if (auto callback = std::exchange(alarm_, nullptr)) callback();
    }
    if (frameDue_ && *frameDue_ <= clock_->now()) frame();
    arm();
}

void FramePacer::frame() {
    // Moves that arrived since the last frame go into this one. They only add to what waits.
    const bool keepGoing = beforeFrame_ ? beforeFrame_() : keepGoingByDefault_();
    frameDue_.reset();
    // A frame of a drag that found nothing new: the pointer rests, and so do the frames.
    if (unpainted_.isEmpty()) return;
    lastFrame_ = clock_->now();
    // Synchronous, so that the frame is painted now and not at some later turn of the loop.
    // A hidden widget paints nothing here, and everything when shown again.
    widget_.repaint(paintedArea(std::exchange(unpainted_, QRegion())));
    // Asked for, the next frame comes whether or not anything has marked it by then.
    if (keepGoing && !frameDue_) frameDue_ = *lastFrame_ + frameInterval();
}

}  // namespace sv
