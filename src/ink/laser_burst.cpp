/*
 * Works out the burst from a count of open strokes and the latest end time: fadeStart feeds
 * goneAt, which feeds shown and opacity.
 */
#include "ink/laser_burst.h"

#include <algorithm>

namespace sv {

void LaserBurst::strokeStarted() {
    ++drawing_;
}

void LaserBurst::strokeEnded(Duration now) {
    drawing_ = std::max(0, drawing_ - 1);
    // An earlier `now` never moves the wait back.
    lastEnded_ = lastEnded_ ? std::max(*lastEnded_, now) : now;
}

std::optional<LaserBurst::Duration> LaserBurst::fadeStart() const {
    if (drawing_ > 0 || !lastEnded_) return std::nullopt;
    return *lastEnded_ + std::max(delay_, Duration::zero());
}

std::optional<LaserBurst::Duration> LaserBurst::goneAt() const {
    const auto start = fadeStart();
    if (!start) return std::nullopt;
    return *start + std::max(fade_, Duration::zero());
}

bool LaserBurst::shown(Duration now) const {
    if (drawing_ > 0) return true;
    const auto gone = goneAt();
    return gone && now < *gone;
}

double LaserBurst::opacity(Duration now) const {
    if (!shown(now)) return 0;
    const auto start = fadeStart();
    if (!start || now <= *start) return 1;
    const auto left = *goneAt() - now;
    // With no fade, shown() is already false after the start, so this never divides by zero. By
    // default, 1750 ms after the end leaves 250 of 500 ms: 0.5.
    return std::clamp(double(left.count()) / double(fade_.count()), 0.0, 1.0);
}

}  // namespace sv
