// Combining geometries through Clipper: the flattened figures become fixed-point polygons
// (1/256 of a unit), coordinates clamped to a range Clipper accepts.
#include <algorithm>
#include <cmath>

#include "d2d/geometry/clipper_calls.h"
#include "d2d/geometry/queries.h"

namespace winapi::d2d {
namespace {

// Multiplied in on the way to Clipper and divided out on the way to the sink, so both directions
// must use the same value: 1.5 becomes 384 and returns as 1.5.
constexpr double fixed_scale = 256;
// Far beyond any drawable coordinate, and well inside Clipper's 62-bit range.
constexpr double largest_coordinate = 1e12;

ClipperLib::Paths to_clipper(const std::vector<polyline>& lines) {
  ClipperLib::Paths out;
  for (const polyline& line : lines) {
    // Hollow figures and those with fewer than three points enclose no area, so they take no part
    // in the combination.
    if (!line.filled || line.points.size() < 3) continue;
    ClipperLib::Path path;
    path.reserve(line.points.size());
    // The clamp comes before the rounding because llround has no defined result for a value that
    // does not fit its integer.
    for (point p : line.points)
      path.push_back({ClipperLib::cInt(std::llround(std::clamp(p.x, -largest_coordinate, largest_coordinate) * fixed_scale)),
                      ClipperLib::cInt(std::llround(std::clamp(p.y, -largest_coordinate, largest_coordinate) * fixed_scale))});
    out.push_back(std::move(path));
  }
  return out;
}

ClipperLib::PolyFillType fill_type(D2D1_FILL_MODE mode) {
  return mode == D2D1_FILL_MODE_WINDING ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

// The default covers the union mode and also unknown values.
ClipperLib::ClipType clip_type(D2D1_COMBINE_MODE mode) {
  switch (mode) {
    case D2D1_COMBINE_MODE_INTERSECT: return ClipperLib::ctIntersection;
    case D2D1_COMBINE_MODE_XOR: return ClipperLib::ctXor;
    case D2D1_COMBINE_MODE_EXCLUDE: return ClipperLib::ctDifference;
    default: return ClipperLib::ctUnion;
  }
}

}  // namespace

// On failure the sink has received nothing. On success it gets figures alone: neither SetFillMode
// nor Close is called here.
bool combine(const std::vector<polyline>& a, D2D1_FILL_MODE a_mode, const std::vector<polyline>& b,
             D2D1_FILL_MODE b_mode, D2D1_COMBINE_MODE mode, ID2D1SimplifiedGeometrySink* sink) {
  ClipperLib::Paths solution;
  // The order matters for exclusion: a is the subject and b the clip, so the result is a minus b.
  if (!clipper_execute(to_clipper(a), to_clipper(b), clip_type(mode), fill_type(a_mode), fill_type(b_mode), solution))
    return false;
  std::vector<D2D1_POINT_2F> points;
  for (const ClipperLib::Path& path : solution) {
    if (path.size() < 3) continue;
    points.clear();
    // The first point goes to BeginFigure and the closing edge comes from EndFigure, so a triangle
    // sends two lines. The size test above keeps this list from being empty.
    for (size_t i = 1; i < path.size(); ++i)
      points.push_back({float(double(path[i].X) / fixed_scale), float(double(path[i].Y) / fixed_scale)});
    sink->BeginFigure({float(double(path[0].X) / fixed_scale), float(double(path[0].Y) / fixed_scale)},
                      D2D1_FIGURE_BEGIN_FILLED);
    sink->AddLines(points.data(), UINT32(points.size()));
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  }
  return true;
}

}  // namespace winapi::d2d
