// Turning figures into polylines within a tolerance, for hit tests, combining and for
// drawing geometry whose coordinates lie outside the rasterizer's range.
#pragma once

#include <vector>

#include "d2d/geometry/path_data.h"

namespace winapi::d2d {

struct polyline {
  std::vector<point> points;
  bool closed = false;
  bool filled = true;
};

// The figures mapped by m, curves cut into lines no farther than tolerance from the curve;
// figures with a coordinate that is not finite are left out. A curve gives at most
// max_pieces lines, so huge coordinates cost no more than ordinary ones.
std::vector<polyline> flatten(const path_data& path, const affine& m, double tolerance);

// The pieces of one cubic (from its start, excluded, to its end, included).
void flatten_cubic(point p0, point p1, point p2, point p3, double tolerance, std::vector<point>& out);

inline constexpr int max_pieces = 1024;

}  // namespace winapi::d2d
