// The conversions between world and screen that the surface builds on its two point
// conversions: rectangles by their corners, lengths by the diagonal of a square of that side.
#include <cmath>

#include "gool/graphics.h"

namespace gool {

namespace {

constexpr float diagonal_to_side = 0.7071068f;

float converted_length(float length, void (graphics::*convert)(tool::tslice<pointf>) const, const graphics& g) {
  pointf p[2] = {{0, 0}, {length, length}};
  (g.*convert)({p, 2});
  return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y) * diagonal_to_side;
}

}  // namespace

rectf graphics::world_to_screen_rect(const rectf& r) const {
  pointf corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  world_to_screen_points({corners, 2});
  return {corners[0].x, corners[0].y, corners[0].x + std::fabs(corners[1].x - corners[0].x),
          corners[0].y + std::fabs(corners[1].y - corners[0].y)};
}

float graphics::world_to_screen_length(float length) const {
  return converted_length(length, &graphics::world_to_screen_points, *this);
}

float graphics::screen_to_world_length(float length) const {
  return converted_length(length, &graphics::screen_to_world_points, *this);
}

}  // namespace gool
