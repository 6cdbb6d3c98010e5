/*
 * Walks the list once, copying what survives into a new one in the original order and uniting the
 * ink bounds of each stroke affected; the input list is left as it is.
 */
#include "canvas/erasing.h"

#include <utility>

#include "canvas/stroke_renderer.h"
#include "ink/geometry.h"

namespace sv {

std::optional<Erased> eraseAt(const std::vector<Stroke>& strokes, Tool tool, Point p,
                              double radius) {
    Erased out;
    out.strokes.reserve(strokes.size());
    bool any = false;
    if (tool == Tool::eraser) {
        for (const Stroke& s : strokes) {
            if (Geometry::hit(s, p, radius)) {
                any = true;
                out.changed = out.changed.united(inkBounds(s.bounds(), s.width()));
            } else {
                out.strokes.push_back(s);
            }
        }
    } else {
        for (const Stroke& s : strokes) {
            auto pieces = Geometry::rubOut(s, p, radius);
            // An empty result must be caught by the size test first, since pieces[0] needs an
            // element. A stroke cut in two gives size 2 and counts as changed.
            if (pieces.size() != 1 || pieces[0].points().size() != s.points().size()) {
                any = true;
                out.changed = out.changed.united(inkBounds(s.bounds(), s.width()));
            }
            for (auto& piece : pieces)
                out.strokes.push_back(std::move(piece));
        }
    }
    // The full copy built so far is dropped here.
    if (!any) return std::nullopt;
    return out;
}

}  // namespace sv
