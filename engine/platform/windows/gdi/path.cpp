// Building and reading GDI+ paths. Every failing GDI+ call leaves its status in the path.
#include "platform/windows/gdi/path.h"

#include <cmath>

namespace gdi {

// Each segment is appended to one native path from the tracked current point, which then moves to
// the segment's end. Segment calls first make sure a figure is open, so drawing can go on after a
// close or a query. The bounds and hit-test queries end the open figure in the tracking alone,
// without adding a closing line to the native path.
path::path() { check(GdipCreatePath(Gdiplus::FillModeAlternate, &path_)); }

path::path(GpPath* adopted) : path_(adopted), empty_(false) {}

path::~path() {
  if (path_) GdipDeletePath(path_);
}

void path::begin_figure(gool::pointf at, bool filled) {
  if (figure_open_) check(GdipClosePathFigure(path_));
  empty_ = false;
  figure_open_ = true;
  figure_filled_ = filled;
  figure_start_ = current_ = at;
  check(GdipStartPathFigure(path_));
}

void path::move_to(gool::pointf at) {
  // The open figure ends where it is, unclosed: the next segment starts a figure of its own.
  if (figure_open_) {
    check(GdipStartPathFigure(path_));
    // Cleared before begin_figure runs, which would otherwise close the old figure with a line
    // back to its start.
    figure_open_ = false;
  }
  current_ = at;
  begin_figure(at, true);
}

void path::ensure_figure() {
  empty_ = false;
  if (!figure_open_) begin_figure(current_, true);
}

void path::line_to(gool::pointf to) {
  ensure_figure();
  check(GdipAddPathLine(path_, current_.x, current_.y, to.x, to.y));
  current_ = to;
}

void path::cubic_to(gool::pointf end, gool::pointf control1, gool::pointf control2) {
  ensure_figure();
  check(GdipAddPathBezier(path_, current_.x, current_.y, control1.x, control1.y, control2.x, control2.y, end.x, end.y));
  current_ = end;
}

void path::arc_segment(gool::pointf centre, gool::sizef radii, float start, float sweep) {
  ensure_figure();
  float w = std::fabs(2 * radii.width) - 1, h = std::fabs(2 * radii.height) - 1;
  check(GdipAddPathArc(path_, centre.x - radii.width, centre.y - radii.height, w, h, start * degrees_per_radian,
                       sweep * degrees_per_radian));
  // The end point is worked out in radians from the full radii: centre (10, 10), radii 5, start 0
  // and sweep π/2 give (10, 15).
  float end = start + sweep;
  current_ = {centre.x + radii.width * std::cos(end), centre.y + radii.height * std::sin(end)};
}

void path::close_figure() {
  if (!figure_open_) return;
  empty_ = false;
  check(GdipClosePathFigure(path_));
  figure_open_ = false;
  // A segment added without a move starts from the closed figure's start.
  current_ = figure_start_;
}

void path::close_path() {
  if (!empty_) figure_open_ = false;
}

void path::reset() { check(GdipResetPath(path_)); }

void path::set_even_odd(bool on) {
  check(GdipSetPathFillMode(path_, on ? Gdiplus::FillModeAlternate : Gdiplus::FillModeWinding));
}

// Asking for bounds ends the tracked figure, so a later line_to begins a new one at the current
// point. A failed call gives an empty rectangle.
gool::rectf path::get_bounds() {
  close_path();
  Gdiplus::RectF r{0, 0, 0, 0};
  if (!check(GdipGetPathWorldBounds(path_, &r, nullptr, nullptr))) return {};
  return {r.X, r.Y, r.X + r.Width, r.Y + r.Height};
}

bool path::fill_contains(gool::pointf at) {
  close_path();
  BOOL inside = FALSE;
  return check(GdipIsVisiblePathPoint(path_, at.x, at.y, nullptr, &inside)) && inside;
}

void path::add_rounded_rect_at_pixel_centre(gool::pointf origin, gool::sizef size, const gool::sizef radii[4]) {
  add_rounded_rect({origin.x + 0.5f, origin.y + 0.5f}, size, radii);
}

}  // namespace gdi
