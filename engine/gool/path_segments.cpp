// The relative and axis-aligned forms of the segments, and the polygon figures, built once here
// on the back end's primitives so that every back end answers them alike.
#include "gool/path.h"

namespace gool {

namespace {

// Reduces relative and axis-aligned segments to the absolute one-argument primitives by adding the
// path's last point to relative coordinates. The polygon figures are likewise sequences of start,
// line and close calls. Since the last point is path state, the order of calls decides where a
// relative segment lands.
pointf path_segments_from(const path& p, pointf at, bool relative) {
  if (!relative) return at;
  pointf origin = p.get_last_point();
  return {origin.x + at.x, origin.y + at.y};
}

}  // namespace

void path::move_to(pointf at, bool relative) { move_to(path_segments_from(*this, at, relative)); }

void path::line_to(pointf to, bool relative) { line_to(path_segments_from(*this, to, relative)); }

// The missing coordinate is a zero offset or the last point's own y: from (5, 7), x = 3 leads to
// (8, 7) when relative and (3, 7) when absolute.
void path::horizontal_line_to(float x, bool relative) {
  line_to(relative ? pointf{x, 0} : pointf{x, get_last_point().y}, relative);
}

void path::vertical_line_to(float y, bool relative) {
  line_to(relative ? pointf{0, y} : pointf{get_last_point().x, y}, relative);
}

void path::quadratic_to(pointf end, pointf control, bool relative) {
  quadratic_to(path_segments_from(*this, end, relative), path_segments_from(*this, control, relative));
}

// All three points are resolved before the segment is added, so they measure from its start and
// not from one another.
void path::cubic_to(pointf end, pointf control1, pointf control2, bool relative) {
  cubic_to(path_segments_from(*this, end, relative), path_segments_from(*this, control1, relative),
           path_segments_from(*this, control2, relative));
}

void path::add_rect(const rectf& r) {
  start_figure({r.left, r.top});
  line_to({r.right, r.top});
  line_to({r.right, r.bottom});
  line_to({r.left, r.bottom});
  close_figure();
}

void path::add_polygon(tool::slice<pointf> points, bool even_odd) {
  // Returning first leaves the path's fill rule untouched as well.
  if (points.empty()) return;
  set_even_odd(even_odd);
  start_figure(points[0]);
  for (size_t i = 1; i < points.length; ++i) line_to(points[i]);
  close_figure();
}

void path::add_polygon_pair(tool::slice<pointf> first, tool::slice<pointf> second) {
  if (first.empty()) return;
  // Under the even-odd rule, a second polygon lying inside the first becomes a hole whichever way
  // either one winds.
  add_polygon(first, true);
  if (second.empty()) return;
  move_to(second[0]);
  for (size_t i = 1; i < second.length; ++i) line_to(second[i]);
  close_figure();
}

}  // namespace gool
