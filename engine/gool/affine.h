// The 2-D affine matrix of transforms and brushes: m11, m12, m21, m22, dx, dy, mapping a point
// (x, y) to (x m11 + y m21 + dx, x m12 + y m22 + dy).
#pragma once

namespace gool {

struct affine {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  bool operator==(const affine&) const = default;
};

}  // namespace gool
