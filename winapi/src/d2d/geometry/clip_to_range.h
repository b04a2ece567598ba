// Cutting flattened figures to a square around the origin, so that coordinates handed to the
// rasterizer stay inside its fixed-point range instead of wrapping around.
#pragma once

#include <vector>

#include "d2d/geometry/affine.h"

namespace winapi::d2d {

// The part of a closed polygon inside |x|, |y| <= limit (Sutherland-Hodgman); for points
// inside the square the winding of the result equals the polygon's.
std::vector<point> clip_polygon(const std::vector<point>& polygon, double limit);

// The pieces of a polyline inside the square, each an open polyline; a closed figure that
// lies wholly inside comes back as one piece with `whole` set. `starts`, when given, gets where
// each piece starts along the line: the index of its edge plus the fraction of that edge.
void clip_polyline(const std::vector<point>& line, bool closed, double limit, std::vector<std::vector<point>>& pieces,
                   bool& whole, std::vector<double>* starts = nullptr);

}  // namespace winapi::d2d
