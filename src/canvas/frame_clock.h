#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace sv {

// The time source that paces a canvas's repaints: a monotonic now() and one callback at a time.
// The canvas asks for a callback when its next frame is due; tests move a ManualFrameClock by
// hand instead of waiting.
class FrameClock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~FrameClock() = default;
    // Time since a fixed point of this clock; never goes back.
    virtual Duration now() const = 0;
    // Runs `callback` once, `delay` from now; a callback still waiting is replaced.
    virtual void schedule(Duration delay, std::function<void()> callback) = 0;
};

// The time between two frames of a screen refreshing `hertz` times a second. Screens that do
// not know their rate report 0 (some drivers report nonsense): those count as 60 Hz.
FrameClock::Duration frameIntervalFor(double hertz);

// Real time, with a precise single-shot timer of the event loop.
class TimerFrameClock final : public FrameClock {
public:
    TimerFrameClock();
    Duration now() const override { return Duration(elapsed_.nsecsElapsed()); }
    void schedule(Duration delay, std::function<void()> callback) override;

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::function<void()> callback_;
};

// Time that moves only when told to, for tests and benchmarks; starts at zero.
class ManualFrameClock final : public FrameClock {
public:
    Duration now() const override { return now_; }
    void schedule(Duration delay, std::function<void()> callback) override;

    // When the waiting callback runs; none when nothing waits.
    std::optional<Duration> due() const;
    // Moves time on by `step`, running each callback that falls due on the way at its due time.
    void advance(Duration step);

private:
    Duration now_{0};
    Duration due_{0};
    std::function<void()> callback_;
};

}  // namespace sv
