// The figures of a geometry as the layer keeps them: straight lines and cubic Bézier curves
// (quadratic curves and arcs become cubics as they are added), in user space.
#pragma once

#include <cstdint>
#include <vector>

#include "d2d/geometry/affine.h"
#include "d2d1.h"

namespace winapi::d2d {

struct figure {
  point start;
  bool filled = true;
  bool closed = false;
  // Lines take one point, cubics three (two controls and the end).
  std::vector<point> points;
  std::vector<uint8_t> cubic;  // per segment: 1 for a cubic
  uint32_t segments_added = 0;  // as the sink counted them

  bool finite() const;
  point end() const { return points.empty() ? start : points.back(); }
};

struct path_data {
  D2D1_FILL_MODE fill_mode = D2D1_FILL_MODE_ALTERNATE;
  std::vector<figure> figures;

  uint32_t segment_count() const;
  void add_rectangle(const D2D1_RECT_F& rect);
  void add_rounded_rectangle(const D2D1_ROUNDED_RECT& rect);
  void add_ellipse(const D2D1_ELLIPSE& ellipse);
  void add_line(point from, point to);
};

// The figures of one shape.
path_data figures_of(const D2D1_RECT_F& rect);
path_data figures_of(const D2D1_ROUNDED_RECT& rect);
path_data figures_of(const D2D1_ELLIPSE& ellipse);
path_data figures_of(D2D1_POINT_2F from, D2D1_POINT_2F to);

// Calls `segment` for each segment of a figure as (from, controls..., end), mapped.
template <class Line, class Cubic>
void for_each_segment(const figure& f, const affine& m, Line line, Cubic cubic) {
  point current = m.apply(f.start);
  size_t k = 0;
  for (uint8_t is_cubic : f.cubic) {
    if (is_cubic) {
      point c1 = m.apply(f.points[k]), c2 = m.apply(f.points[k + 1]), end = m.apply(f.points[k + 2]);
      cubic(current, c1, c2, end);
      current = end;
      k += 3;
    } else {
      point end = m.apply(f.points[k]);
      line(current, end);
      current = end;
      k += 1;
    }
  }
}

// Appends the cubic curves of an elliptic arc in the manner of SVG's arc command, from the
// current point to `end`; a degenerate arc becomes a line.
void append_arc(figure& f, point end, double radius_x, double radius_y, double rotation_degrees, bool large_arc,
                bool clockwise);

}  // namespace winapi::d2d
