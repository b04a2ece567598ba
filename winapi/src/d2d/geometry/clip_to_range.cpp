// Polygon clipping edge by edge (Sutherland-Hodgman) and segment clipping (Liang-Barsky).
#include "d2d/geometry/clip_to_range.h"

#include <algorithm>

namespace winapi::d2d {
namespace {

// One side of the square: axis 0 is x, 1 is y; sign +1 keeps v <= limit, -1 keeps v >= -limit.
struct clip_side {
  int axis;
  double sign;
  double value(point p) const { return axis == 0 ? p.x : p.y; }
  bool inside(point p, double limit) const { return sign * value(p) <= limit; }
  point cross(point a, point b, double limit) const {
    double target = sign * limit;
    // Called only for ends on opposite sides of the limit, so the divisor is not zero; a.x = 5 and
    // b.x = 15 with limit 10 give t = 0.5.
    double t = (target - value(a)) / (value(b) - value(a));
    // The clipped coordinate is then set to the limit itself, so rounding cannot leave the point
    // just outside.
    point p = a + (b - a) * t;
    (axis == 0 ? p.x : p.y) = target;
    return p;
  }
};

const clip_side sides[] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}};

bool inside_all(point p, double limit) { return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit; }

}  // namespace

std::vector<point> clip_polygon(const std::vector<point>& polygon, double limit) {
  std::vector<point> current = polygon, next;
  for (const clip_side& s : sides) {
    next.clear();
    for (size_t i = 0; i < current.size(); ++i) {
      point a = current[i], b = current[(i + 1) % current.size()];
      bool a_in = s.inside(a, limit), b_in = s.inside(b, limit);
      // The kept corner goes in before the crossing, which preserves the order of the points and
      // so the winding.
      if (a_in) next.push_back(a);
      if (a_in != b_in) next.push_back(s.cross(a, b, limit));
    }
    current.swap(next);
    if (current.empty()) break;
  }
  return current;
}

void clip_polyline(const std::vector<point>& line, bool closed, double limit, std::vector<std::vector<point>>& pieces,
                   bool& whole, std::vector<double>* starts) {
  whole = std::all_of(line.begin(), line.end(), [&](point p) { return inside_all(p, limit); });
  // The square is convex, so points inside imply edges inside. An empty line also ends here, which
  // keeps the size() - 1 below from wrapping.
  if (whole) {
    pieces.push_back(line);
    if (starts) starts->push_back(0);
    return;
  }
  std::vector<point> piece;
  double piece_start = 0;
  auto finish = [&]() {
    if (piece.size() > 1) {
      pieces.push_back(piece);
      if (starts) starts->push_back(piece_start);
    }
    piece.clear();
  };
  size_t edges = closed ? line.size() : line.size() - 1;
  for (size_t i = 0; i < edges && line.size() > 1; ++i) {
    point a = line[i], b = line[(i + 1) % line.size()];
    // Liang-Barsky: the part of a-b with parameters in [t0, t1] lies in the square.
    double t0 = 0, t1 = 1;
    point d = b - a;
    bool visible = true;
    // Each pair states p * t <= q for one side. With limit 10, the edge (-20, 0) to (20, 0) gives
    // t0 = 0.25 and t1 = 0.75.
    for (auto [p, q] : {std::pair{-d.x, a.x + limit}, {d.x, limit - a.x}, {-d.y, a.y + limit}, {d.y, limit - a.y}}) {
      // Parallel to this side: the edge is wholly within it or wholly beyond it.
      if (p == 0) {
        if (q < 0) visible = false;
      } else {
        double r = q / p;
        if (p < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
      }
    }
    if (!visible || t0 > t1) {
      finish();
      continue;
    }
    point from = a + d * t0, to = a + d * t1;
    // Otherwise the edge continues the open piece, whose last point is already a.
    if (piece.empty() || t0 > 0) {
      // Must precede the new piece_start, which finish reads for the old piece.
      finish();
      piece.assign({from});
      piece_start = double(i) + t0;
    }
    piece.push_back(to);
    if (t1 < 1) finish();
  }
  finish();
}

}  // namespace winapi::d2d
