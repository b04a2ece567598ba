// The sink rules over the layer's figures.
#include "d2d/geometry/path_builder.h"

namespace winapi::d2d {
namespace {

point to_point(D2D1_POINT_2F p) { return {p.x, p.y}; }

}  // namespace

// Calls after closing are ignored without an error. An unknown mode sets failed_, which is not
// reset anywhere in this class, so close() will report it however many correct calls follow.
void path_builder::set_fill_mode(D2D1_FILL_MODE mode) {
  if (closed_) return;
  if (mode != D2D1_FILL_MODE_ALTERNATE && mode != D2D1_FILL_MODE_WINDING) {
    failed_ = true;
    return;
  }
  out_.fill_mode = mode;
}

// A second begin without an end marks the failure but leaves the figure in progress as it was.
void path_builder::begin_figure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin) {
  if (closed_) return;
  if (in_figure_) {
    failed_ = true;
    return;
  }
  current_ = figure{};
  current_.start = to_point(start);
  // Values other than HOLLOW count as filled.
  current_.filled = begin != D2D1_FIGURE_BEGIN_HOLLOW;
  in_figure_ = true;
}

// The gate shared by the four segment methods. A null array is a failure even with a count of
// zero, while a call after closing changes nothing.
bool path_builder::accepting_segments(const void* data) {
  if (closed_) return false;
  if (!in_figure_ || !data) {
    failed_ = true;
    return false;
  }
  return true;
}

void path_builder::add_lines(const D2D1_POINT_2F* points, UINT32 count) {
  if (!accepting_segments(points)) return;
  for (UINT32 i = 0; i < count; ++i) {
    // Points and flags grow in step: a 0 flag stands for one point here, a 1 flag for three in the
    // curve methods. Readers walk the points by these flags, so a mismatch would shift the later
    // segments.
    current_.points.push_back(to_point(points[i]));
    current_.cubic.push_back(0);
  }
  current_.segments_added += count;
}

void path_builder::add_beziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count) {
  if (!accepting_segments(beziers)) return;
  for (UINT32 i = 0; i < count; ++i) {
    const D2D1_BEZIER_SEGMENT& b = beziers[i];
    current_.points.insert(current_.points.end(), {to_point(b.point1), to_point(b.point2), to_point(b.point3)});
    current_.cubic.push_back(1);
  }
  current_.segments_added += count;
}

void path_builder::add_quadratics(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count) {
  if (!accepting_segments(beziers)) return;
  for (UINT32 i = 0; i < count; ++i) {
    // The cubic with the same curve: controls two thirds of the way to the quadratic's.
    point from = current_.end(), control = to_point(beziers[i].point1), end = to_point(beziers[i].point2);
    point c1 = from + (control - from) * (2.0 / 3), c2 = end + (control - end) * (2.0 / 3);
    current_.points.insert(current_.points.end(), {c1, c2, end});
    current_.cubic.push_back(1);
  }
  current_.segments_added += count;
}

void path_builder::add_arc(const D2D1_ARC_SEGMENT* arc) {
  if (!accepting_segments(arc)) return;
  append_arc(current_, to_point(arc->point), arc->size.width, arc->size.height, arc->rotationAngle,
             arc->arcSize == D2D1_ARC_SIZE_LARGE, arc->sweepDirection == D2D1_SWEEP_DIRECTION_CLOCKWISE);
  // An arc counts as one segment, however many cubics append_arc made of it.
  current_.segments_added += 1;
}

void path_builder::end_figure(D2D1_FIGURE_END end) {
  if (closed_) return;
  if (!in_figure_) {
    failed_ = true;
    return;
  }
  current_.closed = end == D2D1_FIGURE_END_CLOSED;
  // Finished figures reach the output at once, so they stay there even if a later call fails.
  out_.figures.push_back(std::move(current_));
  // The moved-from figure has unspecified contents, so it is replaced before reuse.
  current_ = figure{};
  in_figure_ = false;
}

// A second close returns the error even when the first succeeded. A figure still open is a failure
// and is not added to the output.
HRESULT path_builder::close() {
  if (closed_) return D2DERR_WRONG_STATE;
  closed_ = true;
  if (in_figure_) failed_ = true;
  return failed_ ? D2DERR_WRONG_STATE : S_OK;
}

// Coordinates narrow from double to float, and the sink is not closed here. Segments go out one at
// a time as stored, so an arc counted once in segments_added may arrive as several Béziers.
void stream_figures(const path_data& data, ID2D1SimplifiedGeometrySink* sink) {
  sink->SetFillMode(data.fill_mode);
  auto to_2f = [](point p) { return D2D1_POINT_2F{float(p.x), float(p.y)}; };
  for (const figure& f : data.figures) {
    sink->BeginFigure(to_2f(f.start), f.filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
    // Index of the next unread point; it moves by three for a cubic and by one for a line, apart
    // from the flags.
    size_t k = 0;
    for (uint8_t is_cubic : f.cubic) {
      if (is_cubic) {
        D2D1_BEZIER_SEGMENT b{to_2f(f.points[k]), to_2f(f.points[k + 1]), to_2f(f.points[k + 2])};
        sink->AddBeziers(&b, 1);
        k += 3;
      } else {
        D2D1_POINT_2F p = to_2f(f.points[k]);
        sink->AddLines(&p, 1);
        k += 1;
      }
    }
    sink->EndFigure(f.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
  }
}

}  // namespace winapi::d2d
