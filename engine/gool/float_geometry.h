// Float rectangles as scripts hand them over: their edges may come in either order, so a width
// or height derived here is the distance between the edges; and the small geometry shared by the
// script geometry classes and text placement (keypad points, anchoring, fitting, the distance
// from a point to a segment).
#pragma once

#include "gool/geom.h"

namespace gool::geom {

inline float extent_width(const rectf& r) { return r.right < r.left ? r.left - r.right : r.right - r.left; }
inline float extent_height(const rectf& r) { return r.bottom < r.top ? r.top - r.bottom : r.bottom - r.top; }

// The point at a keypad position code (7 8 9 along the top, 1 2 3 along the bottom); (0, 0)
// for other codes.
inline pointf point_of(const rectf& r, int code) { return r.anchor_point(code); }
// The rectangle moved, its signed extent kept, so that its point at the code lies on p;
// unchanged for other codes.
rectf move_to(const rectf& r, int code, pointf p);
// Sides longer than the container's cut to them, then moved inside it.
rectf fit_into(const rectf& r, const rectf& container);

struct segment_nearest {
  float distance;
  pointf nearest;
};
// The distance from p to the segment a-b and the segment's point nearest p, in floats.
segment_nearest segment_distance(pointf a, pointf b, pointf p);

}  // namespace gool::geom
