/*
 * Lays out the toolbar as a flat list of item rectangles plus the total size, for a row or a
 * two-column bar. bar() walks one block table twice: first to add up the length and find the
 * greatest thickness, then to place each block centred across that thickness. Both passes use the
 * same extent function, so the total matches the placed items.
 */
#include "toolbar/toolbar_layout.h"

#include <algorithm>

namespace sv::ToolbarLayout {

Size clusterSize(bool horizontal, int count) {
    if (count <= 0) return {0, 0};
    if (horizontal) return {button * count, button};
    // Rounds up, so five buttons take three rows, the last one half filled.
    const int rows = (count + 1) / 2;
    return {2 * button, button * rows};
}

namespace {

struct Block {
    Section section;
    int count;  // buttons in a cluster; 1 for the grip and separators
    int index;  // separator number
};

}  // namespace

Layout bar(bool h, int paletteCount) {
    // The order here is the order along the bar. An empty palette adds no items and no length, but
    // the separators on both sides of it remain.
    const Block blocks[] = {
        {Section::mode, modeButtons, 0},        {Section::grip, 1, 0},
        {Section::tools, toolButtons, 0},       {Section::separator, 1, 0},
        {Section::colors, paletteCount, 0},     {Section::separator, 1, 1},
        {Section::sizes, sizeButtons, 0},       {Section::separator, 1, 2},
        {Section::docks, dockButtons, 0},       {Section::separator, 1, 3},
        {Section::commands, commandButtons, 0},
    };

    // Extent of each block along the bar and across it; separators across a column take the
    // column's width, which is the widest block's.
    auto extent = [h](const Block& b) -> Size {
        switch (b.section) {
            case Section::grip:
                return h ? Size{gripThickness + 2 * gripPad, gripLength}
                         : Size{gripLength, gripThickness + 2 * gripPad};
            case Section::separator:
                // A column's separator reports no width, so it cannot influence the greatest
                // width; the second pass stretches it to that width.
                return h ? Size{1 + 2 * sepPad, sepLength} : Size{0, 1 + 2 * sepPad};
            default:
                return clusterSize(h, b.count);
        }
    };
    double along = 0, across = 0;
    for (const Block& b : blocks) {
        const Size s = extent(b);
        along += h ? s.width : s.height;
        across = std::max(across, h ? s.height : s.width);
    }

    Layout layout;
    double pos = 0;
    for (const Block& b : blocks) {
        Size s = extent(b);
        if (!h && b.section == Section::separator) s.width = across;
        const double len = h ? s.width : s.height;
        const double thick = h ? s.height : s.width;
        const double offset = (across - thick) / 2;  // centred across the bar
        const Rect block = h ? Rect{padLeft + pos, padTop + offset, s.width, s.height}
                             : Rect{padLeft + offset, padTop + pos, s.width, s.height};
        switch (b.section) {
            case Section::grip:
            case Section::separator:
                // For a separator the index tells which one it is; for buttons, below, it is the
                // position within their cluster.
                layout.items.push_back({b.section, b.index, block});
                break;
            default:
                for (int i = 0; i < b.count; ++i) {
                    // A column fills left to right, then down: button 3 lands in the second column
                    // of the second row.
                    const Rect r = h ? Rect{block.x + button * i, block.y, button, button}
                                     : Rect{block.x + button * (i % 2), block.y + button * (i / 2),
                                            button, button};
                    layout.items.push_back({b.section, i, r});
                }
        }
        pos += len;
    }
    // The paddings are added here only once, matching the padLeft and padTop shift of every block
    // above.
    layout.natural = h ? Size{along + padLeft + padRight, across + padTop + padBottom}
                       : Size{across + padLeft + padRight, along + padTop + padBottom};
    return layout;
}

}  // namespace sv::ToolbarLayout
