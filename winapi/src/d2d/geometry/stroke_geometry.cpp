// Cap shapes from the direction of each figure's ends, and a dasher over flattened figures.
#include "d2d/geometry/stroke_geometry.h"

#include <cmath>

#include "d2d/geometry/flatten.h"

namespace winapi::d2d {
namespace {

// Where an open figure ends and the unit direction pointing out of it there.
struct figure_end {
  point at, out;
};

// Scans the points in the order given and takes the first that lies apart from `end`, so the
// caller lists them nearest first. Points on top of the end have length 0 and are passed over, as
// they give no direction. False, with `out` untouched, when no usable point is left, as in a
// figure collapsed to one spot.
bool direction_away(point end, const std::vector<point>& others, point& out) {
  for (point p : others) {
    point d = end - p;
    double len = length(d);
    if (len > 0 && std::isfinite(len)) {
      out = d * (1 / len);
      return true;
    }
  }
  return false;
}

// The first point becomes the start and the others line segments. `points` and `cubic` grow
// together, one flag per point. The list must hold at least one point.
void add_polygon(path_data& out, std::initializer_list<point> points) {
  figure f;
  f.start = *points.begin();
  for (auto it = points.begin() + 1; it != points.end(); ++it) {
    f.points.push_back(*it);
    f.cubic.push_back(0);
  }
  f.closed = true;
  out.figures.push_back(std::move(f));
}

void add_cap(path_data& out, D2D1_CAP_STYLE cap, figure_end e, double hw) {
  // `n` is the outward direction turned a quarter and scaled to half the pen. With out (1, 0), hw
  // 2 and the end at the origin, n is (0, 2) and ahead (2, 0), so the square cap has corners (0,
  // 2), (2, 2), (2, -2), (0, -2).
  point n{-e.out.y * hw, e.out.x * hw}, ahead = e.out * hw;
  switch (cap) {
    case D2D1_CAP_STYLE_SQUARE: add_polygon(out, {e.at + n, e.at + n + ahead, e.at - n + ahead, e.at - n}); break;
    case D2D1_CAP_STYLE_TRIANGLE: add_polygon(out, {e.at + n, e.at + ahead, e.at - n}); break;
    case D2D1_CAP_STYLE_ROUND: out.add_ellipse({{float(e.at.x), float(e.at.y)}, float(hw), float(hw)}); break;
    default: break;
  }
}

// Needs a pattern with a positive, finite sum, which dash_figures checks first. Even entries are
// dashes and odd ones gaps; `left` is what remains of the current entry.
void dash_polyline(const std::vector<point>& pts, bool closed, const std::vector<double>& pattern, double offset,
                   path_data& out) {
  double period = 0;
  for (double d : pattern) period += d;
  size_t index = 0;
  double left = pattern[0];
  // Walk the pattern forward to the offset.
  double phase = std::fmod(offset, period);
  // fmod keeps the sign of the offset: -1 in a period of 5 gives -1, which becomes 4.
  if (phase < 0) phase += period;
  // With pattern {3, 2} and offset 4, the first step uses up the 3 and the second takes 1 from the
  // 2, so the line starts in a gap with 1 left.
  while (phase > 0) {
    double step = std::min(phase, left);
    phase -= step;
    left -= step;
    if (left <= 0) index = (index + 1) % pattern.size(), left = pattern[index];
  }
  figure dash;
  bool in_dash = index % 2 == 0;
  auto start_dash = [&](point p) {
    dash = figure{};
    dash.start = p;
    dash.filled = false;
  };
  auto end_dash = [&]() {
    if (!dash.points.empty()) out.figures.push_back(std::move(dash));
    dash = figure{};
  };
  if (in_dash) start_dash(pts[0]);
  // A closed line has one more edge, from its last point back to the first, which the modulo below
  // reaches.
  size_t edges = closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < edges; ++i) {
    point a = pts[i], b = pts[(i + 1) % pts.size()];
    double len = length(b - a), done = 0;
    // Cuts an edge of 10 under {3, 2} at 3, 5 and 8, giving dashes 0 to 3 and 5 to 8. An edge of
    // zero length never enters the loop, so the division by `len` holds.
    while (len - done > left) {
      done += left;
      point p = a + (b - a) * (done / len);
      if (in_dash) {
        dash.points.push_back(p);
        dash.cubic.push_back(0);
        end_dash();
      } else {
        start_dash(p);
      }
      in_dash = !in_dash;
      index = (index + 1) % pattern.size();
      left = pattern[index];
    }
    // The unused part of the entry carries over to the next edge, and a dash in progress takes the
    // vertex as a point so that it bends round the corner.
    left -= len - done;
    if (in_dash) {
      dash.points.push_back(b);
      dash.cubic.push_back(0);
    }
  }
  if (in_dash) end_dash();
}

}  // namespace

void add_cap_shapes(const path_data& data, const affine& shape, double hw, D2D1_CAP_STYLE start, D2D1_CAP_STYLE end,
                    path_data& caps) {
  for (const figure& f : data.figures) {
    // Closed figures have no ends to cap.
    if (f.closed || !f.finite() || f.points.empty()) continue;
    std::vector<point> mapped;
    mapped.reserve(f.points.size() + 1);
    mapped.push_back(shape.apply(f.start));
    for (point p : f.points) mapped.push_back(shape.apply(p));
    figure_end first{mapped.front(), {}}, last{mapped.back(), {}};
    std::vector<point> after(mapped.begin() + 1, mapped.end());
    // Runs from the last point but one back to the start, so the nearest neighbour of the end is
    // tried first.
    std::vector<point> before(mapped.rbegin() + 1, mapped.rend());
    if (direction_away(first.at, after, first.out)) add_cap(caps, start, first, hw);
    if (direction_away(last.at, before, last.out)) add_cap(caps, end, last, hw);
  }
}

path_data dash_figures(const path_data& data, const affine& shape, const std::vector<double>& pattern, double offset,
                       double tolerance) {
  path_data out;
  double period = 0;
  for (double d : pattern) period += d;
  // Must come before any dashing: dash_polyline reads pattern[0] and takes a remainder by the
  // period. The negated comparison also refuses a sum that is not a number.
  if (pattern.empty() || !(period > 0) || !std::isfinite(period)) return out;
  for (const polyline& line : flatten(data, shape, tolerance))
    if (line.points.size() > 1) dash_polyline(line.points, line.closed, pattern, offset, out);
  return out;
}

double control_length(const path_data& data, const affine& shape) {
  double total = 0;
  for (const figure& f : data.figures) {
    point previous = shape.apply(f.start);
    for (point p : f.points) {
      point q = shape.apply(p);
      // A closed figure from (0, 0) through (3, 0) and (3, 4) adds 3 and 4 here, and 5 for the
      // closing edge below.
      total += length(q - previous);
      previous = q;
    }
    if (f.closed) total += length(shape.apply(f.start) - previous);
  }
  return total;
}

}  // namespace winapi::d2d
