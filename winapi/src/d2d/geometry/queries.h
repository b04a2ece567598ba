// The questions a geometry answers: its bounds, whether its fill or its stroke holds a point,
// and its combination with another geometry.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "d2d/geometry/flatten.h"

namespace winapi::d2d {

struct bounds {
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  bool empty() const { return !(left <= right && top <= bottom); }
  void add(point p) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
};

// The tight bounds of the figures mapped by m (curves by their extremes); empty when there is
// nothing finite.
bounds path_bounds(const path_data& path, const affine& m);

// Whether the filled figures hold the point (non-zero or even-odd as the path says).
bool fill_contains(const std::vector<polyline>& lines, D2D1_FILL_MODE mode, point p);

struct stroke_shape {
  double half_width = 0.5;
  D2D1_CAP_STYLE start_cap = D2D1_CAP_STYLE_FLAT, end_cap = D2D1_CAP_STYLE_FLAT;
};
// Whether a stroke of the figures holds the point: within half the width of a segment, or of
// a vertex where segments join; ends extended by square caps, rounded by round ones.
bool stroke_contains(const std::vector<polyline>& lines, const stroke_shape& shape, point p);

// Combines two sets of flattened figures (Clipper on fixed-point coordinates) and writes the
// result as closed filled line figures; false when the library refused.
bool combine(const std::vector<polyline>& a, D2D1_FILL_MODE a_mode, const std::vector<polyline>& b,
             D2D1_FILL_MODE b_mode, D2D1_COMBINE_MODE mode, ID2D1SimplifiedGeometrySink* sink);

}  // namespace winapi::d2d
