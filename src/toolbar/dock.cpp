/*
 * Converts Dock values to their stored names and back through one table.
 */
#include "toolbar/dock.h"

#include <array>

namespace sv {

namespace {
// Must follow the order of Dock's enumerators: positions are cast to and from the enum.
constexpr std::array<std::string_view, 5> names{"Left", "Right", "Top", "Bottom", "Float"};
}

std::string_view rawValue(Dock dock) {
    return names[static_cast<std::size_t>(dock)];
}

std::optional<Dock> dockFromText(std::string_view text) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<Dock>(i);
    }
    return std::nullopt;
}

}  // namespace sv
