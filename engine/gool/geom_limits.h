// Rectangles made from a corner and a size, or grown by margins, whose far edges stay inside
// the coordinate range: window places come from documents and may be anything.
#pragma once

#include "gool/geom.h"

namespace gool {

inline rect rect_at(point origin, size s) {
  return {origin.x, origin.y, geom::coordinate_sum(origin.x, s.width), geom::coordinate_sum(origin.y, s.height)};
}

// r with each side moved out by the matching side of `margins`.
inline rect outset(const rect& r, const rect& margins) {
  return {geom::coordinate_difference(r.left, margins.left), geom::coordinate_difference(r.top, margins.top),
          geom::coordinate_sum(r.right, margins.right), geom::coordinate_sum(r.bottom, margins.bottom)};
}

}  // namespace gool
