#pragma once

#include <cstdint>

namespace sv {

// Whether server time `a` (milliseconds) is before `b`. The clock wraps after 49 days; the
// difference is what counts.
inline bool serverTimeBefore(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

}  // namespace sv
