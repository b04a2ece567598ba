// Flattening by uniform steps: the number of pieces of a cubic follows from the largest
// second difference of its control points, which bounds its distance from the chords.
#include "d2d/geometry/flatten.h"

#include <algorithm>
#include <cmath>

namespace winapi::d2d {

void flatten_cubic(point p0, point p1, point p2, point p3, double tolerance, std::vector<point>& out) {
  double dd = std::max(length(p0 - p1 * 2 + p2), length(p1 - p2 * 2 + p3));
  double wanted = std::sqrt(0.75 * dd / std::max(tolerance, 1e-6));
  // Clamped as a double first: a huge curve would not fit an int.
  int n = std::isfinite(wanted) ? int(std::clamp(std::ceil(wanted), 1.0, double(max_pieces))) : max_pieces;
  for (int i = 1; i < n; ++i) {
    double t = double(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  out.push_back(p3);
}

std::vector<polyline> flatten(const path_data& path, const affine& m, double tolerance) {
  std::vector<polyline> out;
  if (!m.is_finite()) return out;
  for (const figure& f : path.figures) {
    if (!f.finite()) continue;
    polyline line;
    line.closed = f.closed;
    line.filled = f.filled;
    line.points.push_back(m.apply(f.start));
    for_each_segment(
        f, m, [&](point, point end) { line.points.push_back(end); },
        [&](point p0, point p1, point p2, point p3) { flatten_cubic(p0, p1, p2, p3, tolerance, line.points); });
    bool all_finite = std::all_of(line.points.begin(), line.points.end(), [](point p) { return finite(p); });
    if (all_finite) out.push_back(std::move(line));
  }
  return out;
}

}  // namespace winapi::d2d
