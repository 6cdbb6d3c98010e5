#pragma once

#include <chrono>
#include <optional>

namespace sv {

// The timing of the laser pen's strokes, which are shown for a moment and then fade by
// themselves. Every stroke drawn until the fade begins belongs to one burst, and the burst fades
// as a whole: the fade starts `delay` after the last stroke ended and takes `fade`. A stroke
// begun before the burst is gone, during the fade included, brings the whole burst back to full
// strength, and the wait starts again when that stroke ends.
class LaserBurst {
public:
    using Duration = std::chrono::nanoseconds;

    static constexpr Duration defaultDelay = std::chrono::milliseconds(1500);
    static constexpr Duration defaultFade = std::chrono::milliseconds(500);

    void setDelay(Duration delay) { delay_ = delay; }
    // Zero for none: the burst is then gone at once when the wait ends.
    void setFade(Duration fade) { fade_ = fade; }
    Duration delay() const { return delay_; }
    Duration fade() const { return fade_; }

    // A stroke begins: no wait runs while it is drawn.
    void strokeStarted();
    // A stroke that began ended at `now` (dropped or kept: the wait starts again either way).
    void strokeEnded(Duration now);

    // Whether a stroke is being drawn or one was drawn that is not gone yet, at `now`.
    bool shown(Duration now) const;
    // How strongly the burst shows at `now`: 1 while drawing and during the wait, falling
    // evenly to 0 during the fade, 0 once it is gone.
    double opacity(Duration now) const;
    // When the fade begins and when nothing is left: none while a stroke is being drawn or when
    // no stroke was drawn.
    std::optional<Duration> fadeStart() const;
    std::optional<Duration> goneAt() const;

private:
    Duration delay_ = defaultDelay;
    Duration fade_ = defaultFade;
    int drawing_ = 0;                    // strokes begun and not ended
    std::optional<Duration> lastEnded_;  // the end of the burst's last stroke
};

}  // namespace sv
