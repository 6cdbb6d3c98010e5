#pragma once

#include <cstdint>
#include <optional>

class QScreen;

namespace sv {

// A display number for each distinct screen name, handed out from 1 up for the life of the
// process; a screen without a name has none.
std::optional<std::uint32_t> displayNumber(const QScreen* screen);

}  // namespace sv
