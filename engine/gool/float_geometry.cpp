// Anchoring, fitting and segment distances of float rectangles and points.
#include "gool/float_geometry.h"

#include <cmath>

namespace gool::geom {
namespace {

// One axis of fit_into: [low, high] cut to the container's extent, then moved inside it.
void fit_axis(float& low, float& high, float extent, float least, float most, float room) {
  // The cut comes before the shift, so that a single shift can satisfy both ends: 90 to 250 in a
  // container from 0 to 100 becomes 90 to 190, then moves by -90 to 0 to 100.
  if (extent > room) high = low + room;
  float shift = low < least ? least - low : most < high ? most - high : 0;
  low += shift, high += shift;
}

}  // namespace

rectf move_to(const rectf& r, int code, pointf p) {
  if (code < 1 || code > 9) return r;
  // Rows count from the bottom of the keypad: code 6 gives column 2, row 1, the middle of the
  // right side.
  int column = (code - 1) % 3, row = (code - 1) / 3;
  float w = extent_width(r), h = extent_height(r);
  float left = p.x - (column == 0 ? 0 : column == 1 ? w / 2 : w);
  float top = p.y - (row == 2 ? 0 : row == 1 ? h / 2 : h);
  return {left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
}

rectf fit_into(const rectf& r, const rectf& container) {
  rectf out = r;
  fit_axis(out.left, out.right, extent_width(r), container.left, container.right, extent_width(container));
  fit_axis(out.top, out.bottom, extent_height(r), container.top, container.bottom, extent_height(container));
  return out;
}

segment_nearest segment_distance(pointf a, pointf b, pointf p) {
  pointf nearest = a;
  float dx = b.x - a.x, dy = b.y - a.y;
  // Coinciding ends would make the divisor below zero; nearest then stays a.
  if (a != b) {
    // t is p's projection as a fraction of the way from a to b. For a (0, 0), b (10, 0), p (13, 4)
    // it is 1.3, so b is nearest, at distance 5.
    float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    nearest = t < 0 ? a : t > 1 ? b : pointf{a.x + t * dx, a.y + t * dy};
  }
  return {std::hypot(p.x - nearest.x, p.y - nearest.y), nearest};
}

}  // namespace gool::geom
