// Paths: a segment added to an open figure continues it from the figure's end with a line.
#include <cmath>

#include "gdiplus/objects.h"

using namespace Gdiplus;
using winapi::d2d::figure;
using winapi::d2d::point;

namespace {

// Appends the figure's segments to the path's open figure, or opens a new one.
void append(GpPath& path, const figure& f) {
  // A new figure is copied as it is. The open flag alone does not suffice, as back() needs a
  // figure to exist.
  if (!path.open || path.data.figures.empty()) {
    path.data.figures.push_back(f);
    path.open = true;
    return;
  }
  figure& last = path.data.figures.back();
  last.points.push_back(f.start);
  // There is one cubic flag per segment, not per point: a line has flag 0 and one point, a curve
  // flag 1 and three points. Both lists must grow in step or later segments are misread.
  last.cubic.push_back(0);
  last.points.insert(last.points.end(), f.points.begin(), f.points.end());
  last.cubic.insert(last.cubic.end(), f.cubic.begin(), f.cubic.end());
}

}  // namespace

namespace winapi::gdiplus {

// The box gives the ellipse and the angles are in degrees. The result is left open unless a pie is
// asked for.
d2d::figure arc_figure(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep, bool pie) {
  double rx = width / 2.0, ry = height / 2.0;
  point centre{x + rx, y + ry};
  // Angles are seen from the centre, on the ellipse as drawn.
  auto at = [&](double degrees) {
    double r = degrees * d2d::pi / 180;
    // Converts the angle seen from the centre into the ellipse's parameter. With rx 2, ry 1 and 45
    // degrees, t is about 63.4 degrees and the point lies 0.89 right and 0.89 down, still on the
    // 45 degree ray; using r directly would miss it.
    double t = std::atan2(rx * std::sin(r), ry * std::cos(r));
    return point{centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)};
  };
  // More than a full turn would only retrace the ellipse.
  double turn = std::clamp<double>(sweep, -360, 360);
  figure f;
  f.start = at(start);
  // Arcs of at most a half turn each, so that none of them is ambiguous.
  int halves = std::max(1, int(std::ceil(std::fabs(turn) / 180)));
  // A sweep of 270 gives two arcs of 135 degrees, and a sweep of 0 still gives one. Each end is
  // computed from the start angle, so rounding does not add up from arc to arc. The last argument
  // carries the direction of the sweep.
  for (int i = 1; i <= halves; ++i) d2d::append_arc(f, at(start + turn * i / halves), rx, ry, 0, false, turn > 0);
  if (pie) {
    // A line to the centre is the first straight side; closing the figure draws the other one back
    // to the start.
    f.points.push_back(centre);
    f.cubic.push_back(0);
    f.closed = true;
  }
  return f;
}

d2d::path_data ellipse_data(REAL x, REAL y, REAL width, REAL height) {
  d2d::path_data data;
  data.add_ellipse({{x + width / 2, y + height / 2}, width / 2, height / 2});
  return data;
}

}  // namespace winapi::gdiplus

GpStatus WINGDIPAPI GdipCreatePath(FillMode mode, GpPath** path) {
  if (!path || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
  *path = new GpPath;
  (*path)->data.fill_mode = mode == FillModeWinding ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE;
  return Ok;
}

// Null is refused with an error here, although delete itself would accept it.
GpStatus WINGDIPAPI GdipDeletePath(GpPath* path) {
  if (!path) return InvalidParameter;
  delete path;
  return Ok;
}

GpStatus WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!path) return InvalidParameter;
  figure f;
  f.start = {x1, y1};
  f.points = {{x2, y2}};
  f.cubic = {0};
  append(*path, f);
  return Ok;
}

GpStatus WINGDIPAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  if (!path) return InvalidParameter;
  append(*path, winapi::gdiplus::arc_figure(x, y, width, height, start, sweep, false));
  return Ok;
}

// The first point is the start and each further one a line, so four points give three lines and
// closing adds the fourth side. The polygon is a figure of its own: it does not join an open one,
// and the next segment starts afresh.
GpStatus WINGDIPAPI GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  if (!path || !points || count < 3) return InvalidParameter;
  figure f;
  f.start = {points[0].X, points[0].Y};
  for (INT i = 1; i < count; ++i) {
    f.points.push_back({points[i].X, points[i].Y});
    f.cubic.push_back(0);
  }
  f.closed = true;
  path->data.figures.push_back(std::move(f));
  path->open = false;
  return Ok;
}

GpStatus WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (!path) return InvalidParameter;
  winapi::d2d::path_data ellipse = winapi::gdiplus::ellipse_data(x, y, width, height);
  // Appended directly instead of through append, which would link the ellipse to an open figure
  // with a line.
  path->data.figures.insert(path->data.figures.end(), ellipse.figures.begin(), ellipse.figures.end());
  path->open = false;
  return Ok;
}

GpStatus WINGDIPAPI GdipClosePathFigure(GpPath* path) {
  if (!path) return InvalidParameter;
  // Without an open figure nothing is marked, so closing twice, or after GdipStartPathFigure,
  // leaves the last figure as it was.
  if (path->open && !path->data.figures.empty()) path->data.figures.back().closed = true;
  path->open = false;
  return Ok;
}

// Ends the current figure without closing it; the next line, arc or curve begins a new one.
GpStatus WINGDIPAPI GdipStartPathFigure(GpPath* path) {
  if (!path) return InvalidParameter;
  path->open = false;
  return Ok;
}

GpStatus WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                                      REAL y4) {
  if (!path) return InvalidParameter;
  figure f;
  f.start = {x1, y1};
  f.points = {{x2, y2}, {x3, y3}, {x4, y4}};
  // One flag covers all three points, the two control points and the end.
  f.cubic = {1};
  append(*path, f);
  return Ok;
}

GpStatus WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  if (!path) return InvalidParameter;
  // The rectangle is passed as its edges, so width and height are added to the corner.
  path->data.add_rectangle({x, y, x + width, y + height});
  path->open = false;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPathFillMode(GpPath* path, FillMode mode) {
  if (!path || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
  path->data.fill_mode = mode == FillModeWinding ? D2D1_FILL_MODE_WINDING : D2D1_FILL_MODE_ALTERNATE;
  return Ok;
}

// Replaces the whole state, fill mode included, with that of a new GpPath, while the caller's
// pointer stays valid.
GpStatus WINGDIPAPI GdipResetPath(GpPath* path) {
  if (!path) return InvalidParameter;
  *path = GpPath{};
  return Ok;
}

// The open flag is copied too, so a segment added to the clone continues the same figure. The
// caller releases the clone with GdipDeletePath.
GpStatus WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clone) {
  if (!path || !clone) return InvalidParameter;
  *clone = new GpPath(*path);
  return Ok;
}
