// Building figures: rectangles, rounded rectangles, ellipses and arcs as lines and cubics.
#include "d2d/geometry/path_data.h"

#include <cmath>

namespace winapi::d2d {
namespace {

// The distance of the control points from the ends of a cubic quarter circle of radius 1.
constexpr double quarter_kappa = 0.5522847498307936;

// Keeps the points and the per-segment flag in step. It leaves segments_added alone, so callers
// set that count themselves.
void add_cubic(figure& f, point c1, point c2, point end) {
  f.points.insert(f.points.end(), {c1, c2, end});
  f.cubic.push_back(1);
}

void add_line_to(figure& f, point end) {
  f.points.push_back(end);
  f.cubic.push_back(0);
}

// One arc of at most a quarter turn of the unit circle, mapped by m.
void add_unit_arc(figure& f, const affine& m, double from, double to) {
  // For a quarter turn this is 4/3 * tan(22.5°), about 0.5523, the same as quarter_kappa. A
  // falling angle makes k negative, which turns the controls to the other side as needed.
  double k = 4.0 / 3.0 * std::tan((to - from) / 4);
  point p0{std::cos(from), std::sin(from)}, p3{std::cos(to), std::sin(to)};
  // The controls lie along the tangents at the two ends: from angle 0, p0 is (1, 0) and c1 is (1,
  // k). The start p0 is not stored, so the figure must already end at its image.
  point c1{p0.x - k * p0.y, p0.y + k * p0.x}, c2{p3.x + k * p3.y, p3.y - k * p3.x};
  add_cubic(f, m.apply(c1), m.apply(c2), m.apply(p3));
}

}  // namespace

// Control points are checked as well as end points. The d2d:: prefix is needed because this member
// hides the free function of the same name.
bool figure::finite() const {
  if (!d2d::finite(start)) return false;
  for (point p : points)
    if (!d2d::finite(p)) return false;
  return true;
}

// Sums the sink's counts, which can be smaller than the number of stored segments when arcs were
// split.
uint32_t path_data::segment_count() const {
  uint32_t n = 0;
  for (const figure& f : figures) n += f.segments_added;
  return n;
}

void path_data::add_rectangle(const D2D1_RECT_F& r) {
  figure f;
  f.start = {r.left, r.top};
  // Three lines suffice, since the fourth side comes from closing the figure; the segment count is
  // 3 for the same reason.
  for (point p : {point{r.right, r.top}, point{r.right, r.bottom}, point{r.left, r.bottom}}) add_line_to(f, p);
  f.closed = true;
  f.segments_added = 3;
  figures.push_back(std::move(f));
}

void path_data::add_rounded_rectangle(const D2D1_ROUNDED_RECT& rr) {
  const D2D1_RECT_F& r = rr.rect;
  double w = std::fabs(double(r.right) - r.left), h = std::fabs(double(r.bottom) - r.top);
  // Radii are capped at half a side so that opposite corners cannot overlap. A 100 by 40 rectangle
  // with both radii 30 gets rx = 30 and ry = 20.
  double rx = std::min(std::fabs(double(rr.radiusX)), w / 2), ry = std::min(std::fabs(double(rr.radiusY)), h / 2);
  // Written as a negated test so that a NaN radius, like a zero one, gives the plain rectangle.
  if (!(rx > 0 && ry > 0)) return add_rectangle(r);
  // Swapped edges are put in order here, as the corner arithmetic below assumes l <= right and t
  // <= b.
  double l = std::min(r.left, r.right), t = std::min(r.top, r.bottom), right = l + w, b = t + h;
  double kx = rx * quarter_kappa, ky = ry * quarter_kappa;
  figure f;
  // The outline starts just after the top left corner and runs along the top, right, bottom and
  // left sides, each line followed by its corner curve. The last curve returns to the start,
  // giving the eight segments counted below.
  f.start = {l + rx, t};
  add_line_to(f, {right - rx, t});
  add_cubic(f, {right - rx + kx, t}, {right, t + ry - ky}, {right, t + ry});
  add_line_to(f, {right, b - ry});
  add_cubic(f, {right, b - ry + ky}, {right - rx + kx, b}, {right - rx, b});
  add_line_to(f, {l + rx, b});
  add_cubic(f, {l + rx - kx, b}, {l, b - ry + ky}, {l, b - ry});
  add_line_to(f, {l, t + ry});
  add_cubic(f, {l, t + ry - ky}, {l + rx - kx, t}, {l + rx, t});
  f.closed = true;
  f.segments_added = 8;
  figures.push_back(std::move(f));
}

void path_data::add_ellipse(const D2D1_ELLIPSE& e) {
  // Maps the unit circle onto the ellipse: the radii are the scale and the centre is the offset.
  // The figure therefore starts at the centre plus radiusX.
  affine m{e.radiusX, 0, 0, e.radiusY, e.point.x, e.point.y};
  figure f;
  f.start = m.apply({1, 0});
  for (int i = 0; i < 4; ++i) add_unit_arc(f, m, i * pi / 2, (i + 1) * pi / 2);
  f.closed = true;
  f.segments_added = 4;
  figures.push_back(std::move(f));
}

void path_data::add_line(point from, point to) {
  figure f;
  f.start = from;
  // A single line has no interior, so marking it hollow makes fill tests and combining skip it.
  f.filled = false;
  add_line_to(f, to);
  f.segments_added = 1;
  figures.push_back(std::move(f));
}

// The fill mode keeps its default, alternate.
template <class Shape, class Add>
path_data one_shape(const Shape& shape, Add add) {
  path_data data;
  (data.*add)(shape);
  return data;
}

path_data figures_of(const D2D1_RECT_F& rect) { return one_shape(rect, &path_data::add_rectangle); }
path_data figures_of(const D2D1_ROUNDED_RECT& rect) { return one_shape(rect, &path_data::add_rounded_rectangle); }
path_data figures_of(const D2D1_ELLIPSE& ellipse) { return one_shape(ellipse, &path_data::add_ellipse); }

path_data figures_of(D2D1_POINT_2F from, D2D1_POINT_2F to) {
  path_data data;
  data.add_line({from.x, from.y}, {to.x, to.y});
  return data;
}

void append_arc(figure& f, point end, double rx, double ry, double rotation_degrees, bool large_arc, bool clockwise) {
  point start = f.end();
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  double phi = rotation_degrees * pi / 180;
  // One product tests both radii and the angle for infinity and NaN. Equal end points also take
  // this way out, since they do not determine a centre.
  if (!(rx > 0 && ry > 0) || !std::isfinite(rx * ry * phi) || (start.x == end.x && start.y == end.y))
    return add_line_to(f, end);
  // The centre parameterisation of the arc (SVG implementation notes, F.6.5), radii grown
  // when they cannot reach the end point.
  double cs = std::cos(phi), sn = std::sin(phi);
  // Works from the midpoint of the chord and then turns by -phi, so the ellipse's axes line up
  // with x and y. In that frame the start is p and the end is -p.
  point half{(start.x - end.x) / 2, (start.y - end.y) / 2};
  point p{cs * half.x + sn * half.y, -sn * half.x + cs * half.y};
  // Above 1, the ellipse is too small to reach both ends. With no rotation, radii 5 and a chord
  // from (0, 0) to (20, 0), p is (-10, 0), grow is 4 and both radii become 10.
  double grow = p.x * p.x / (rx * rx) + p.y * p.y / (ry * ry);
  if (grow > 1) {
    rx *= std::sqrt(grow);
    ry *= std::sqrt(grow);
  }
  double numerator = rx * rx * ry * ry - rx * rx * p.y * p.y - ry * ry * p.x * p.x;
  double denominator = rx * rx * p.y * p.y + ry * ry * p.x * p.x;
  // Once the radii have grown the numerator should be zero, and rounding may push it below; the
  // max keeps the square root from giving NaN.
  double root = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
  // Two ellipses pass through both ends, with centres on opposite sides of the chord; the two
  // flags together pick one.
  if (large_arc == clockwise) root = -root;
  point centre_p{root * rx * p.y / ry, -root * ry * p.x / rx};
  point centre{cs * centre_p.x - sn * centre_p.y + (start.x + end.x) / 2,
               sn * centre_p.x + cs * centre_p.y + (start.y + end.y) / 2};
  // Dividing by the radii gives angles on the unit circle, which is what add_unit_arc expects.
  double from = std::atan2((p.y - centre_p.y) / ry, (p.x - centre_p.x) / rx);
  double to = std::atan2((-p.y - centre_p.y) / ry, (-p.x - centre_p.x) / rx);
  double sweep = to - from;
  // The difference of two atan2 results may have the wrong sign for the direction, and a full turn
  // mends it. From 135° to -135° clockwise, -270° becomes 90°.
  if (clockwise && sweep < 0) sweep += 2 * pi;
  if (!clockwise && sweep > 0) sweep -= 2 * pi;
  // End points that are no numbers leave no arc to split.
  if (!std::isfinite(sweep)) return add_line_to(f, end);
  // Scales the unit circle by the radii, turns it by phi and moves it to the centre.
  affine m{rx * cs, rx * sn, -ry * sn, ry * cs, centre.x, centre.y};
  // Each piece spans at most about a quarter turn, so a sweep of 200° takes three. The small
  // subtraction stops a rounding error from adding a piece to an exact multiple of 90°.
  int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (pi / 2) - 1e-9)));
  for (int i = 0; i < pieces; ++i) add_unit_arc(f, m, from + sweep * i / pieces, from + sweep * (i + 1) / pieces);
  // The last point is the requested end exactly.
  f.points.back() = end;
}

}  // namespace winapi::d2d
