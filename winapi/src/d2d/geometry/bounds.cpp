// Tight bounds: every end point, and the extremes of each cubic where its derivative is zero.
#include <cmath>

#include "d2d/geometry/queries.h"

namespace winapi::d2d {
namespace {

double cubic_at(double a, double b, double c, double d, double t) {
  double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where one coordinate of the cubic has a zero derivative.
int extremes(double a, double b, double c, double d, double out[2]) {
  double qa = -a + 3 * b - 3 * c + d, qb = 2 * (a - 2 * b + c), qc = b - a;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  if (std::fabs(qa) < 1e-12) {
    if (qb != 0) keep(-qc / qb);
    return n;
  }
  double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return n;
  double root = std::sqrt(disc);
  keep((-qb + root) / (2 * qa));
  keep((-qb - root) / (2 * qa));
  return n;
}

}  // namespace

bounds path_bounds(const path_data& path, const affine& m) {
  bounds out;
  if (!m.is_finite()) return out;
  for (const figure& f : path.figures) {
    if (!f.finite()) continue;
    out.add(m.apply(f.start));
    for_each_segment(
        f, m, [&](point, point end) { out.add(end); },
        [&](point p0, point p1, point p2, point p3) {
          out.add(p3);
          double t[2];
          for (int i = 0, n = extremes(p0.x, p1.x, p2.x, p3.x, t); i < n; ++i)
            out.add({cubic_at(p0.x, p1.x, p2.x, p3.x, t[i]), cubic_at(p0.y, p1.y, p2.y, p3.y, t[i])});
          for (int i = 0, n = extremes(p0.y, p1.y, p2.y, p3.y, t); i < n; ++i)
            out.add({cubic_at(p0.x, p1.x, p2.x, p3.x, t[i]), cubic_at(p0.y, p1.y, p2.y, p3.y, t[i])});
        });
  }
  return out;
}

}  // namespace winapi::d2d
