#pragma once

#include <vector>

#include "ink/point.h"
#include "ink/tool.h"

// The toolbar's geometry at scale 1, as a pure function of its orientation and the number of
// palette entries. Rectangles are in the card's own space: origin at its top-left corner, y
// growing down, padding included.
namespace sv::ToolbarLayout {

inline constexpr double button = 44;  // every button's frame, padding included
inline constexpr double padTop = 6, padLeft = 8, padBottom = 8, padRight = 8;
inline constexpr double cardRadius = 18;
inline constexpr double pillDiameter = 46, pillDot = 20, pillRadius = 23;
inline constexpr double gripLength = 28, gripThickness = 4, gripPad = 6;
inline constexpr double sepLength = 30, sepPad = 6;
inline constexpr double dragThreshold = 3;

enum class Section { mode, grip, tools, colors, sizes, docks, commands, separator };

struct Item {
    Section section;
    int index;  // position within its section (the n-th button, the n-th separator)
    Rect rect;
};

struct Layout {
    std::vector<Item> items;
    Size natural;  // the padded content, which is also the card's size at scale 1
};

// One tool button for each tool.
inline constexpr int modeButtons = 2, toolButtons = int(allTools.size()), sizeButtons = 6,
                     dockButtons = 5, commandButtons = 6;

Layout bar(bool horizontal, int paletteCount);

// Size of a cluster of `count` buttons: a row, or a grid of two columns filled row by row.
Size clusterSize(bool horizontal, int count);

}  // namespace sv::ToolbarLayout
