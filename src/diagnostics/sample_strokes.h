#pragma once

#include <vector>

#include "ink/stroke.h"

namespace sv {

// Five strokes that show every kind of ink on a 640 by 360 canvas: a red pen wave, a yellow
// highlighter wave, a blue box, a green ellipse and a white arrow, in that order.
std::vector<Stroke> sampleStrokes();

}  // namespace sv
