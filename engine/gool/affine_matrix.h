// The 2-D affine matrix of transforms and brushes: m11, m12, m21, m22, dx, dy, mapping a point
// (x, y) to (x m11 + y m21 + dx, x m12 + y m22 + dy).
#pragma once

#include <cmath>

namespace gool {

struct affine_matrix {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  bool operator==(const affine_matrix&) const = default;

  // This matrix followed by m: a point goes through this first, then through m.
  void multiply(const affine_matrix& m) {
    *this = {m11 * m.m11 + m12 * m.m21, m11 * m.m12 + m12 * m.m22, m21 * m.m11 + m22 * m.m21,
             m21 * m.m12 + m22 * m.m22, dx * m.m11 + dy * m.m21 + m.dx, dx * m.m12 + dy * m.m22 + m.dy};
  }
  void map(float& x, float& y) const {
    float nx = x * m11 + y * m21 + dx;
    y = x * m12 + y * m22 + dy;
    x = nx;
  }
  bool is_finite() const {
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
           std::isfinite(dx) && std::isfinite(dy);
  }
  // Replaces the matrix by its inverse. A singular matrix, or one whose inverse is not finite,
  // has none: the answer is false and the matrix stays as it was.
  bool invert() {
    float g = 1 / (m11 * m22 - m12 * m21);
    affine_matrix r{m22 * g, -m12 * g, -m21 * g, m11 * g, 0, 0};
    r.dx = -dx * r.m11 - dy * r.m21;
    r.dy = -dx * r.m12 - dy * r.m22;
    if (!r.is_finite()) return false;
    *this = r;
    return true;
  }
};

}  // namespace gool
