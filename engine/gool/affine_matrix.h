// The 2-D affine matrix of transforms and brushes: m11, m12, m21, m22, dx, dy, mapping a point
// (x, y) to (x m11 + y m21 + dx, x m12 + y m22 + dy).
#pragma once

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
};

}  // namespace gool
