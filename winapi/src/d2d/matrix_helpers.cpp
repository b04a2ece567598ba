// The matrix helpers "d2d1.dll" exports: rotation and skew about a centre, and inversion.
// Angles are degrees; computed in double precision and stored as floats.
#include <cmath>

#include "d2d/geometry/affine.h"
#include "d2d1.h"

namespace {

void store_matrix(const winapi::d2d::affine& m, D2D1_MATRIX_3X2_F* out) {
  *out = {float(m.a), float(m.b), float(m.c), float(m.d), float(m.e), float(m.f)};
}

}  // namespace

void WINAPI D2D1MakeRotateMatrix(FLOAT angle, D2D1_POINT_2F center, D2D1_MATRIX_3X2_F* matrix) {
  if (!matrix) return;
  double r = angle * winapi::d2d::pi / 180, cs = std::cos(r), sn = std::sin(r);
  double cx = center.x, cy = center.y;
  store_matrix({cs, sn, -sn, cs, cx - cs * cx + sn * cy, cy - sn * cx - cs * cy}, matrix);
}

void WINAPI D2D1MakeSkewMatrix(FLOAT angle_x, FLOAT angle_y, D2D1_POINT_2F center, D2D1_MATRIX_3X2_F* matrix) {
  if (!matrix) return;
  double tx = std::tan(angle_x * winapi::d2d::pi / 180), ty = std::tan(angle_y * winapi::d2d::pi / 180);
  store_matrix({1, ty, tx, 1, -center.y * tx, -center.x * ty}, matrix);
}

BOOL WINAPI D2D1InvertMatrix(D2D1_MATRIX_3X2_F* matrix) {
  if (!matrix) return FALSE;
  winapi::d2d::affine m = winapi::d2d::affine::from(*matrix);
  if (!m.invertible()) return FALSE;
  store_matrix(m.inverse(), matrix);
  return TRUE;
}
