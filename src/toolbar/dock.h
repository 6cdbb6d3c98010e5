#pragma once

#include <optional>
#include <string_view>

namespace sv {

// Where the toolbar sits. The text values are what the settings file stores.
enum class Dock { left, right, top, bottom, floating };

std::string_view rawValue(Dock dock);

// Exact and case-sensitive; anything else gives none (callers then use left).
std::optional<Dock> dockFromText(std::string_view text);

// A bar docked at the top or bottom is a row; everywhere else it is a column.
inline bool isHorizontal(Dock dock) {
    return dock == Dock::top || dock == Dock::bottom;
}

}  // namespace sv
