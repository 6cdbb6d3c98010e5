#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ink/point.h"
#include "toolbar/dock.h"

// Where the toolbar panel and its tips go. Everything here works in one global space with the
// origin at the lower left of the primary screen and y growing up; the window code converts to
// and from the window system's space once, at the boundary.
namespace sv::Placement {

inline constexpr double margin = 18;          // transparent margin around the card, every side
inline constexpr double gap = 4;              // between the card and the visible area's edge
inline constexpr double floatThreshold = 90;  // a drop farther than this from every edge floats
// The bar shrinks as far as it must to fit its screen (the tools at its end must stay
// reachable); this floor only keeps the factor positive on a visible area with no room at all.
inline constexpr double minScale = 0.05;
inline constexpr double scaleEpsilon = 0.001;

// Which corner of the panel stays put when its size changes: the lower left as content grows;
// the upper left when the bar turns into the pill or back, so that the pill appears where the
// tuck button was and the bar opens from where the pill is.
enum class Anchor { lowerLeft, upperLeft };

// The panel's frame for a fitting size (margin included): pushed against the docked edge so the
// card keeps `gap` from it, centred horizontally when `center` is set, and clamped so the card
// stays inside the visible area. A panel too big for it is pinned to the left or bottom bound.
Rect fit(Size fitting, const Rect& frame, const Rect& visible, Dock dock, bool center,
         Anchor anchor = Anchor::lowerLeft);

// The scale for a bar of `natural` content size (margin excluded) on `visible`, or none when
// the current scale is close enough to keep. Collapsed or unmeasured bars draw at 1.
std::optional<double> scaleFor(bool collapsed, Size natural, bool horizontal, const Rect& visible,
                               double currentScale);

// The side a panel dropped with the pointer at `pointer` docks to: the edge of `visible` nearest
// to the pointer within the threshold (ties go left, right, top, bottom), otherwise floating.
// Measured from the pointer, not the card: a long bar sticks out past an edge the user never
// aimed at.
Dock dropSide(Point pointer, const Rect& visible);

// A screen as the toolbar sees it: its name, which it keeps when it goes away and comes back,
// and its area.
struct NamedArea {
    std::string name;
    Rect area;
};

// The screen the toolbar is on, as an index into `screens`: `home`, the screen it was last
// placed on, while that one is there; otherwise the one holding the frame's centre, else the one
// it overlaps most; none when it is on none of them. A monitor plugged in beside the home one can
// make it vanish for a moment, and the bar pushed elsewhere meanwhile goes back when it returns.
std::optional<std::size_t> screenOf(const std::vector<NamedArea>& screens, std::string_view home,
                                    const Rect& frame);

// Where a hover tip of `size` goes for a pointer at `mouse`: on the side away from the docked
// edge, clamped into `visible` when there is a screen under the pointer.
Point tipOrigin(Dock dock, Point mouse, Size size, const std::optional<Rect>& visible);

}  // namespace sv::Placement
