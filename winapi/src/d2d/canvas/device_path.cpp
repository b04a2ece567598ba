// Emitting figures into cairo's path, checked against the device limit.
#include "d2d/canvas/device_path.h"

#include <cmath>

#include "d2d/canvas/canvas.h"
#include "d2d/geometry/clip_to_range.h"
#include "d2d/geometry/queries.h"

namespace winapi::d2d {
namespace {

// In device units: both calls to flatten pass a transform that ends in device space.
constexpr double flat_tolerance = 0.1;

// NaN fails these comparisons, so a box with such a side counts as beyond the limit.
bool within_limit(const bounds& b, double limit) {
  return b.left >= -limit && b.right <= limit && b.top >= -limit && b.bottom <= limit;
}

// Points pass through `m` and then cr's current matrix: fills give the whole transform under an
// identity matrix, strokes give only `shape` and leave the rest to cairo.
void emit_figure(cairo_t* cr, const figure& f, const affine& m) {
  point start = m.apply(f.start);
  cairo_move_to(cr, start.x, start.y);
  for_each_segment(
      f, m, [&](point, point end) { cairo_line_to(cr, end.x, end.y); },
      [&](point, point c1, point c2, point end) { cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y); });
  if (f.closed) cairo_close_path(cr);
}

std::vector<point> user_points(const std::vector<point>& device, const affine& back) {
  std::vector<point> out;
  out.reserve(device.size());
  for (point p : device) out.push_back(back.apply(p));
  return out;
}

double user_length(const std::vector<point>& points) {
  double total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += length(points[i] - points[i - 1]);
  return total;
}

// How far along a device polyline, in user units, its positions lie (edge index plus fraction),
// asked in increasing order: the whole edges passed are summed once for all the pieces of a line.
class user_distance {
 public:
  // Keeps references only, so the line and the matrix must outlive it.
  user_distance(const std::vector<point>& line, const affine& back) : line_(line), back_(back) {}
  // For 2.25 the running sum takes in edges 0 and 1, then a quarter of edge 2 is added. The sum
  // never goes back, so a smaller position asked later would come out too long.
  double at(double position) {
    const size_t edge = size_t(position), n = line_.size();
    for (; edge_ < edge && edge_ < n; ++edge_) passed_ += edge_length(edge_);
    return edge < n ? passed_ + edge_length(edge) * (position - double(edge)) : passed_;
  }

 private:
  // The index wraps so that the closing edge, from the last point to the first, has a length too.
  double edge_length(size_t i) const { return length(back_.apply(line_[(i + 1) % line_.size()]) - back_.apply(line_[i])); }
  const std::vector<point>& line_;
  const affine& back_;
  size_t edge_ = 0;
  double passed_ = 0;
};

// Moves the piece's start back along its first edge by where in the dash period it starts,
// so that the pattern, begun afresh there, is in step with the uncut figure. The lead-in lies
// outside the cut square; one that would reach past the device limit is left out.
void lead_in(std::vector<point>& piece, double along, double period, const affine& to_device) {
  // With a period of 10, a piece starting 23 units along has `into` 3 and begins 3 units earlier.
  double into = std::fmod(along, period);
  point back_dir = piece[0] - piece[1];
  double edge = length(back_dir);
  if (!(into > 0) || !(edge > 0)) return;
  point start = piece[0] + back_dir * (into / edge);
  point on_device = to_device.apply(start);
  if (std::fabs(on_device.x) > device_limit || std::fabs(on_device.y) > device_limit) return;
  piece[0] = start;
}

void emit_polyline(cairo_t* cr, const std::vector<point>& points, bool close) {
  for (size_t i = 0; i < points.size(); ++i) {
    point p = points[i];
    i == 0 ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
  }
  if (close) cairo_close_path(cr);
}

}  // namespace

bool append_fill_path(cairo_t* cr, const path_data& data, const affine& to_device) {
  bounds b = path_bounds(data, to_device);
  if (b.empty()) return false;
  cairo_new_path(cr);
  if (within_limit(b, device_limit)) {
    for (const figure& f : data.figures)
      if (f.filled && f.finite()) emit_figure(cr, f, to_device);
    return true;
  }
  for (const polyline& line : flatten(data, to_device, flat_tolerance)) {
    if (!line.filled) continue;
    std::vector<point> polygon = clip_polygon(line.points, device_limit);
    // Fewer than three corners enclose no area. The result is true even when this drops every
    // figure and the path stays empty.
    if (polygon.size() >= 3) emit_polyline(cr, polygon, true);
  }
  return true;
}

bool append_stroke_path(cairo_t* cr, const path_data& data, const affine& shape, const affine& to_device, double width,
                        bool& whole, double dash_period, double* cut_length) {
  if (!to_device.invertible()) return false;
  affine full = shape * to_device;
  bounds b = path_bounds(data, full);
  if (b.empty()) return false;
  cairo_matrix_t m;
  cairo_matrix_init(&m, to_device.a, to_device.b, to_device.c, to_device.d, to_device.e, to_device.f);
  cairo_new_path(cr);
  // cairo transforms points as they are added, so this must come before the first figure.
  cairo_set_matrix(cr, &m);
  double pen = width * to_device.max_scale();
  // The box must clear the limit by a pen's width; a huge pen takes at most half the limit.
  whole = within_limit(b, device_limit - std::min(pen, device_limit / 2));
  if (whole) {
    for (const figure& f : data.figures)
      if (f.finite()) emit_figure(cr, f, shape);
    // `cut_length` is not written on this way out, so the caller's starting value stands.
    return true;
  }
  affine back = to_device.inverse();
  std::vector<std::vector<point>> pieces;
  std::vector<double> starts;
  double appended = 0;
  for (const polyline& line : flatten(data, full, flat_tolerance)) {
    pieces.clear();
    starts.clear();
    bool uncut;
    // Cutting at half the limit leaves room outside the square for the pen and for the start that
    // lead_in moves back.
    clip_polyline(line.points, line.closed, device_limit / 2, pieces, uncut, &starts);
    user_distance along(line.points, back);
    for (size_t k = 0; k < pieces.size(); ++k) {
      std::vector<point> piece = user_points(pieces[k], back);
      // Measured before lead_in, so the hidden lead-in does not count towards the dashes.
      appended += user_length(piece);
      if (dash_period > 0 && !uncut) lead_in(piece, along.at(starts[k]), dash_period, to_device);
      // A cut figure stays open: closing a piece would stroke a straight line between its two cut
      // ends.
      emit_polyline(cr, piece, uncut && line.closed);
    }
  }
  if (cut_length) *cut_length = appended;
  return true;
}

bool append_device_rect(cairo_t* cr, point a, point b) {
  // Checked before the clamp, which would turn an infinity into the limit.
  if (!finite(a) || !finite(b)) return false;
  auto cut = [](double v) { return std::clamp(v, -device_limit, device_limit); };
  // Sorting the corners lets a mirroring transform pass them in either order. A rectangle wholly
  // beyond the limit collapses to zero width or height.
  double x0 = cut(std::min(a.x, b.x)), x1 = cut(std::max(a.x, b.x));
  double y0 = cut(std::min(a.y, b.y)), y1 = cut(std::max(a.y, b.y));
  cairo_new_path(cr);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  return true;
}

}  // namespace winapi::d2d
