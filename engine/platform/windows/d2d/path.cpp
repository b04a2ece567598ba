// Building and reading Direct2D paths.
#include "platform/windows/d2d/path.h"

#include <cmath>

#include "platform/windows/application.h"
#include "platform/windows/d2d/application.h"

namespace d2d {

namespace {

// Records figures into a Direct2D path geometry and answers hit tests, bounds and combinations
// from it. Drawing calls get their sink from open_sink, which creates, opens or reopens the
// geometry as needed; queries go through geometry(), which ends the open figure and closes the
// sink first. The members sink_, closed_ and figure_open_ record where the path stands in that
// cycle. Without a Direct2D application there is no factory, so no geometry is made and drawing
// calls add nothing.
D2D1_POINT_2F path_point(gool::pointf p) { return {p.x, p.y}; }

ID2D1Factory* path_factory() {
  mswin::application* app = mswin::application::instance();
  return app && app->is_of_type(application::type_id()) ? static_cast<application*>(app)->factory() : nullptr;
}

// The furthest, in path units, that the flattened outline used for tests and combinations may
// stray from the true curve.
constexpr float hit_tolerance = 0.25f;

}  // namespace

// Starts an empty geometry but leaves the fill rule and the current point as they were, so a
// line_to right after it starts from the old point.
void path::reset() {
  sink_.release();
  figure_open_ = false;
  closed_ = false;
  single_rect_ = false;
  geometry_.release();
  if (ID2D1Factory* factory = path_factory()) factory->CreatePathGeometry(geometry_.target());
}

ID2D1GeometrySink* path::open_sink() {
  if (!geometry_) reset();
  if (sink_ || !geometry_) return sink_.ptr();
  if (!closed_) {
    HRESULT hr = geometry_->Open(sink_.target());
    if (SUCCEEDED(hr)) {
      sink_->SetFillMode(even_odd_ ? D2D1_FILL_MODE_ALTERNATE : D2D1_FILL_MODE_WINDING);
      return sink_.ptr();
    }
    // A path geometry can be opened only once. This error says that it already was, so the path
    // goes on to the copy below; other errors give up.
    if (hr != D2DERR_WRONG_STATE) return nullptr;
  }
  // Reopen: the finished figures are streamed into a new geometry.
  ID2D1Factory* factory = path_factory();
  com::asset<ID2D1PathGeometry> fresh;
  com::asset<ID2D1GeometrySink> sink;
  UINT32 figures = 0;
  if (!factory || FAILED(factory->CreatePathGeometry(fresh.target())) || FAILED(fresh->Open(sink.target())) ||
      FAILED(geometry_->GetFigureCount(&figures)) || (figures > 0 && FAILED(geometry_->Stream(sink.ptr()))))
    return nullptr;
  sink->SetFillMode(even_odd_ ? D2D1_FILL_MODE_ALTERNATE : D2D1_FILL_MODE_WINDING);
  // The members change only after each step has succeeded, so a failed reopen leaves the finished
  // geometry usable.
  geometry_ = std::move(fresh);
  sink_ = std::move(sink);
  closed_ = false;
  return sink_.ptr();
}

void path::end_open_figure() {
  if (figure_open_ && sink_) sink_->EndFigure(D2D1_FIGURE_END_OPEN);
  figure_open_ = false;
}

void path::begin_figure(gool::pointf at, bool filled) {
  ID2D1GeometrySink* sink = open_sink();
  if (!sink) return;
  end_open_figure();
  segment_added();
  figure_open_ = true;
  closed_ = false;
  figure_start_ = current_ = at;
  sink->BeginFigure(path_point(at), filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW);
}

void path::line_to(gool::pointf to) {
  // With no open figure, a new one starts at the current point. After close_figure that is the
  // start of the closed figure; after a query it is where the last segment ended.
  if (!figure_open_) begin_figure(current_, true);
  ID2D1GeometrySink* sink = open_sink();
  if (!sink) return;
  segment_added();
  sink->AddLine(path_point(to));
  current_ = to;
}

void path::cubic_to(gool::pointf end, gool::pointf control1, gool::pointf control2) {
  if (!figure_open_) begin_figure(current_, true);
  ID2D1GeometrySink* sink = open_sink();
  if (!sink) return;
  segment_added();
  sink->AddBezier(D2D1_BEZIER_SEGMENT{path_point(control1), path_point(control2), path_point(end)});
  current_ = end;
}

void path::arc_segment(gool::pointf centre, gool::sizef radii, float start, float sweep) {
  float end_angle = start + sweep;
  // Only the end point is computed; the arc begins at the current point, which the caller must
  // already have at the start angle. With centre (0, 0), radii 10 and start 0, a sweep of a
  // quarter turn ends at (0, 10).
  gool::pointf end{centre.x + radii.width * std::cos(end_angle), centre.y + radii.height * std::sin(end_angle)};
  if (!figure_open_) begin_figure(current_, true);
  ID2D1GeometrySink* sink = open_sink();
  if (!sink) return;
  segment_added();
  // Two points and the radii fit several arcs, so direction and size pick one. A sweep of -4.7 is
  // counter-clockwise and, being beyond half a turn, the large arc.
  D2D1_ARC_SEGMENT arc{path_point(end), {std::fabs(radii.width), std::fabs(radii.height)}, 0.0f,
                       sweep >= 0 ? D2D1_SWEEP_DIRECTION_CLOCKWISE : D2D1_SWEEP_DIRECTION_COUNTER_CLOCKWISE,
                       std::fabs(sweep) > 3.14159265f ? D2D1_ARC_SIZE_LARGE : D2D1_ARC_SIZE_SMALL};
  sink->AddArc(arc);
  current_ = end;
}

void path::close_figure() {
  if (!figure_open_ || !sink_) return;
  sink_->EndFigure(D2D1_FIGURE_END_CLOSED);
  figure_open_ = false;
  current_ = figure_start_;
}

void path::add_rect(const gool::rectf& r) {
  // Must be read before the figure is added, because adding opens the sink and clears
  // single_rect_. A second rectangle finds the sink open, so the path no longer counts as a single
  // rectangle.
  bool first_shape = !geometry_ || (!sink_ && !closed_ && !figure_open_ && !single_rect_);
  gool::path::add_rect(r);
  single_rect_ = first_shape;
  rect_ = r;
}

void path::set_even_odd(bool on) {
  bool changed = on != even_odd_;
  even_odd_ = on;
  // A completed geometry keeps the rule it was made with: it is reopened to take the new one.
  ID2D1GeometrySink* sink = sink_ ? sink_.ptr() : changed && closed_ ? open_sink() : nullptr;
  if (sink) sink->SetFillMode(on ? D2D1_FILL_MODE_ALTERNATE : D2D1_FILL_MODE_WINDING);
}

void path::close_path() {
  if (closed_) return;
  if (sink_) {
    end_open_figure();
    sink_->Close();
    sink_.release();
  }
  figure_open_ = false;
  closed_ = true;
}

// Each query passes here and so ends an open figure. Drawing afterwards copies the finished
// figures into a new geometry, which makes alternating segments and queries costly.
ID2D1PathGeometry* path::geometry() {
  if (!geometry_) reset();
  close_path();
  return geometry_.ptr();
}

bool path::fill_contains(gool::pointf p) {
  ID2D1PathGeometry* g = geometry();
  BOOL inside = FALSE;
  return g && SUCCEEDED(g->FillContainsPoint(path_point(p), nullptr, hit_tolerance, &inside)) && inside;
}

int path::stroke_contains(gool::pointf p, float width) {
  ID2D1PathGeometry* g = geometry();
  BOOL inside = FALSE;
  if (!g || FAILED(g->StrokeContainsPoint(path_point(p), width, nullptr, nullptr, hit_tolerance, &inside))) return 255;
  return inside ? 1 : 0;
}

gool::rectf path::get_bounds() {
  ID2D1PathGeometry* g = geometry();
  D2D1_RECT_F b{};
  if (!g || FAILED(g->GetBounds(nullptr, &b))) return {};
  return {b.left, b.top, b.right, b.bottom};
}

// The result is a new path and is never a null handle; when either geometry or the sink is missing
// it comes back without figures. Both operands are closed as a side effect.
tool::handle<path> path::combine(D2D1_COMBINE_MODE mode, path* other) {
  tool::handle<path> result(new path);
  ID2D1PathGeometry* a = geometry();
  ID2D1PathGeometry* b = other ? other->geometry() : nullptr;
  ID2D1GeometrySink* sink = result->open_sink();
  if (!a || !b || !sink) return result;
  a->CombineWithGeometry(b, mode, nullptr, hit_tolerance, sink);
  result->segment_added();
  result->close_path();
  return result;
}

tool::handle<gool::path> path::combine(combine_mode mode, gool::path* other) {
  // The cast below relies on both enumerations sharing their values; this checks the two ends.
  static_assert(int(combine_union) == D2D1_COMBINE_MODE_UNION && int(combine_exclude) == D2D1_COMBINE_MODE_EXCLUDE);
  return combine(D2D1_COMBINE_MODE(mode), dynamic_cast<path*>(other));
}

}  // namespace d2d
