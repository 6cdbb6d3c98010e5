/*
 * Works out where toolbar windows and tips go, and at what scale, from plain rectangles and sizes.
 * The functions keep no state and don't call each other: each result depends only on its arguments
 * and the namespace's constants. Y grows upwards throughout, so a rectangle's origin is its lower
 * left corner and maxY() is its top edge.
 */
#include "toolbar/placement.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sv::Placement {

Rect fit(Size fitting, const Rect& frame, const Rect& visible, Dock dock, bool center,
         Anchor anchor) {
    const double w = fitting.width, h = fitting.height;
    const double x0 = center ? visible.midX() - w / 2 : frame.x;
    // Keeps the top edge in place when the height changes: a frame at y 100, 200 high, refitted to
    // 150 gives y 150, and the top stays at 300.
    const double y0 = anchor == Anchor::upperLeft ? frame.maxY() - h : frame.y;
    const double loX = visible.minX() - margin + gap;
    const double loY = visible.minY() - margin + gap;
    // Never below loX, so a window too wide for the area is pinned to its left side; likewise hiY
    // pins one too tall to the bottom.
    const double hiX = std::max(loX, visible.maxX() - w + margin - gap);
    const double hiY = std::max(loY, visible.maxY() - h + margin - gap);

    Point p{x0, y0};
    switch (dock) {
        case Dock::left:
            p = {loX, y0};
            break;
        case Dock::right:
            p = {hiX, y0};
            break;
        case Dock::top:
            p = {x0, hiY};
            break;
        case Dock::bottom:
            p = {x0, loY};
            break;
        case Dock::floating:
            break;
    }
    auto clamp = [](double v, double lo, double hi) {
        // Written as a negation so that NaN also becomes lo.
        if (!(v > lo)) v = lo;
        if (hi < v) v = hi;
        return v;
    };
    return {clamp(p.x, loX, hiX), clamp(p.y, loY, hiY), w, h};
}

std::optional<double> scaleFor(bool collapsed, Size natural, bool horizontal, const Rect& visible,
                               double currentScale) {
    // No value means that the current scale can stay.
    if (collapsed || !(natural.width > 0)) {
        return currentScale != 1.0 ? std::optional<double>(1.0) : std::nullopt;
    }
    const double length = (horizontal ? natural.width : natural.height) + 2 * margin;
    const double available = horizontal ? visible.width : visible.height;
    // With 600 available after the gaps and a length of 800 this gives 0.75, unless minScale is
    // higher.
    const double s = std::clamp((available - 2 * gap) / length, minScale, 1.0);
    if (std::abs(s - currentScale) > scaleEpsilon) return s;
    return std::nullopt;
}

Dock dropSide(Point pointer, const Rect& visible) {
    const std::array<std::pair<Dock, double>, 4> distances{{
        {Dock::left, pointer.x - visible.minX()},
        {Dock::right, visible.maxX() - pointer.x},
        {Dock::top, visible.maxY() - pointer.y},
        {Dock::bottom, pointer.y - visible.minY()},
    }};
    double m = distances[0].second;
    for (const auto& d : distances)
        m = std::min(m, d.second);
    if (m > floatThreshold) return Dock::floating;
    for (const auto& d : distances) {
        // Exact comparison works because m is a copy of one of these distances. On a tie the
        // array's order decides: 10 from both left and top gives left.
        if (d.second == m) return d.first;
    }
    return Dock::floating;  // only for NaN distances
}

std::optional<std::size_t> screenOf(const std::vector<NamedArea>& screens, std::string_view home,
                                    const Rect& frame) {
    if (!home.empty()) {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            if (screens[i].name == home) return i;
        }
    }
    const Point centre{frame.midX(), frame.midY()};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i].area.contains(centre)) return i;
    }
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Rect& a = screens[i].area;
        const double w = std::min(a.maxX(), frame.maxX()) - std::max(a.minX(), frame.minX());
        const double h = std::min(a.maxY(), frame.maxY()) - std::max(a.minY(), frame.minY());
        // Areas that merely touch the frame don't count, and on equal overlap the earlier screen
        // stays.
        if (w > 0 && h > 0 && w * h > bestArea) {
            best = i;
            bestArea = w * h;
        }
    }
    return best;
}

Point tipOrigin(Dock dock, Point mouse, Size size, const std::optional<Rect>& visible) {
    const double w = size.width, h = size.height;
    Point p;
    switch (dock) {
        case Dock::bottom:
            p = {mouse.x - w / 2, mouse.y + 14};
            break;
        case Dock::top:
            p = {mouse.x - w / 2, mouse.y - h - 14};
            break;
        case Dock::right:
            p = {mouse.x - w - 6, mouse.y - h / 2};
            break;
        case Dock::left:
        case Dock::floating:
            p = {mouse.x + 14, mouse.y - h / 2};
            break;
    }
    if (visible) {
        // The outer max makes the left and bottom edges win when the tip is larger than the area.
        p.x = std::max(visible->minX(), std::min(visible->maxX() - w, p.x));
        p.y = std::max(visible->minY(), std::min(visible->maxY() - h, p.y));
    }
    return p;
}

}  // namespace sv::Placement
