// Point tests on flattened figures: winding numbers for fills, distances for strokes.
#include <cmath>

#include "d2d/geometry/queries.h"

namespace winapi::d2d {
namespace {

// The signed crossings of a rightward ray from p with the edge a-b.
int winding_of_edge(point a, point b, point p) {
  if (a.y <= p.y) {
    if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) return 1;
  } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
    return -1;
  }
  return 0;
}

// The distance from p to the segment a-b, and where along it p projects (0 at a, 1 at b).
double distance_to_segment(point a, point b, point p, double& along) {
  point ab = b - a;
  double len2 = dot(ab, ab);
  along = len2 > 0 ? dot(p - a, ab) / len2 : 0;
  double t = std::clamp(along, 0.0, 1.0);
  return length(p - (a + ab * t));
}

bool inside_cap(D2D1_CAP_STYLE cap, point end, point direction, double half_width, point p) {
  double len = length(direction);
  if (cap == D2D1_CAP_STYLE_FLAT || len == 0) return false;
  point u = direction * (1 / len);
  point rel = p - end;
  double ahead = dot(rel, u), side = std::fabs(rel.x * u.y - rel.y * u.x);
  switch (cap) {
    case D2D1_CAP_STYLE_SQUARE: return ahead >= 0 && ahead <= half_width && side <= half_width;
    case D2D1_CAP_STYLE_ROUND: return length(rel) <= half_width;
    case D2D1_CAP_STYLE_TRIANGLE: return ahead >= 0 && ahead + side <= half_width;
    default: return false;
  }
}

}  // namespace

bool fill_contains(const std::vector<polyline>& lines, D2D1_FILL_MODE mode, point p) {
  int winding = 0;
  for (const polyline& line : lines) {
    if (!line.filled || line.points.size() < 2) continue;
    for (size_t i = 0; i < line.points.size(); ++i) {
      point a = line.points[i], b = line.points[(i + 1) % line.points.size()];
      winding += winding_of_edge(a, b, p);
    }
  }
  return mode == D2D1_FILL_MODE_WINDING ? winding != 0 : (winding & 1) != 0;
}

bool stroke_contains(const std::vector<polyline>& lines, const stroke_shape& shape, point p) {
  double hw = shape.half_width;
  for (const polyline& line : lines) {
    const std::vector<point>& pts = line.points;
    size_t n = pts.size();
    if (n < 2) continue;
    size_t edges = line.closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
      point a = pts[i], b = pts[(i + 1) % n];
      double along;
      double distance = distance_to_segment(a, b, p, along);
      if (distance > hw) continue;
      // Beyond an open end only the cap counts; joins are covered by the next segment or,
      // at the vertex itself, by the distance to it.
      bool before_start = !line.closed && i == 0 && along < 0;
      bool after_end = !line.closed && i == edges - 1 && along > 1;
      if (!before_start && !after_end) return true;
    }
    if (!line.closed) {
      if (inside_cap(shape.start_cap, pts.front(), pts.front() - pts[1], hw, p)) return true;
      if (inside_cap(shape.end_cap, pts.back(), pts.back() - pts[n - 2], hw, p)) return true;
    }
  }
  return false;
}

}  // namespace winapi::d2d
