/*
 * Turns a refresh rate into a frame length and holds one waiting callback per clock, run by a Qt
 * timer in one and by advance() in the other.
 */
#include "canvas/frame_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sv {

FrameClock::Duration frameIntervalFor(double hertz) {
    // NaN and infinity fail isfinite and also become 60, which gives 16,666,666 ns after
    // truncation.
    if (!std::isfinite(hertz) || hertz < 20 || hertz > 1000) hertz = 60;
    return std::chrono::duration_cast<FrameClock::Duration>(
        std::chrono::duration<double>(1 / hertz));
}

TimerFrameClock::TimerFrameClock() {
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        // The slot is emptied before the call, so a callback can schedule its successor without
        // losing it.
        if (auto callback = std::exchange(callback_, nullptr)) callback();
    });
}

void TimerFrameClock::schedule(Duration delay, std::function<void()> callback) {
    callback_ = std::move(callback);
    // Rounded up: a frame a little late is harmless, one early paints twice in a frame.
    timer_.start(std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero())));
}

void ManualFrameClock::schedule(Duration delay, std::function<void()> callback) {
    due_ = now_ + std::max(delay, Duration::zero());
    callback_ = std::move(callback);
}

std::optional<FrameClock::Duration> ManualFrameClock::due() const {
    if (!callback_) return std::nullopt;
    return due_;
}

void ManualFrameClock::advance(Duration step) {
    const Duration end = now_ + std::max(step, Duration::zero());
    while (callback_ && due_ <= end) {
        // Time stops at each due point, so rescheduling counts from there: advancing 50 ms from
        // zero with 16 ms repeats runs at 16, 32 and 48.
        now_ = due_;
        std::exchange(callback_, nullptr)();
    }
    now_ = end;
}

}  // namespace sv
