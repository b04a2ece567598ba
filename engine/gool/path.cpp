// Compound figures built from the back end's path primitives.
#include "gool/path.h"

#include <algorithm>
#include <cmath>

namespace gool {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr float quarter_turn = float(pi / 2);
// Radii below this draw no arc, only the centre.
constexpr float min_radius = 0.00001f;
// Cosines this close to -1 or 1 count as straight lines.
constexpr double straight_tolerance = 1e-9;
// How far the tangent arc reaches when both tangents lie on one ray.
constexpr double far_distance = 65535;

struct vec {
  double x, y;
  vec operator+(vec o) const { return {x + o.x, y + o.y}; }
  vec operator-(vec o) const { return {x - o.x, y - o.y}; }
  vec operator*(double k) const { return {x * k, y * k}; }
  double dot(vec o) const { return x * o.x + y * o.y; }
  double length() const { return std::hypot(x, y); }
  pointf to_point() const { return {float(x), float(y)}; }
};

vec to_vec(pointf p) { return {p.x, p.y}; }

// The angle of v from the x axis in 0 .. 2 pi, y growing downwards as on screen.
double angle_of(vec v) {
  double a = std::acos(std::clamp(v.x / v.length(), -1.0, 1.0));
  return v.y < 0 ? 2 * pi - a : a;
}

}  // namespace

void path::add_arc(pointf centre, sizef radii, float start, float sweep) {
  auto reach = [this](pointf p) { is_figure_open() ? line_to(p) : move_to(p); };
  if (radii.width < min_radius || radii.height < min_radius) {
    reach(centre);
    return;
  }
  reach({centre.x + std::cos(start) * radii.width, centre.y + std::sin(start) * radii.height});
  int quarters = int(std::min(4.0f, std::floor(std::fabs(sweep) / quarter_turn)));
  float step = std::copysign(quarter_turn, sweep);
  for (int i = 0; i < quarters; ++i, start += step) arc_segment(centre, radii, start, step);
  arc_segment(centre, radii, start, sweep - float(quarters) * step);
}

// The canvas arcTo construction: a circle of the radius touching the line from the current
// point to point1 and the line from point1 to point2.
void path::tangent_arc_to(pointf point1, pointf point2, float radius) {
  if (!is_figure_open()) start_figure({0, 0});
  pointf p0 = get_last_point();
  if (p0 == point1 || point1 == point2 || radius == 0) {
    line_to(point1);
    return;
  }
  vec p1 = to_vec(point1);
  vec u = to_vec(p0) - p1, w = to_vec(point2) - p1;
  double lu = u.length(), lw = w.length();
  double cosine = std::clamp(u.dot(w) / (lu * lw), -1.0, 1.0);
  if (cosine <= -1 + straight_tolerance) {
    line_to(point1);
    return;
  }
  if (cosine >= 1 - straight_tolerance) {
    line_to((to_vec(p0) + u * (far_distance / lu)).to_point());
    return;
  }
  double tangent = radius / std::tan(std::acos(cosine) / 2);
  vec t1 = p1 + u * (tangent / lu);
  vec o{u.y, -u.x};
  if (o.dot(w) < 0) o = o * -1;
  vec centre = t1 + o * (radius / o.length());
  double sa = angle_of(o * -1);
  double ea = angle_of(p1 + w * (tangent / lw) - centre);
  bool anticlockwise = (sa > ea && sa - ea < pi) || (sa < ea && ea - sa > pi);
  double sweep = anticlockwise ? -((sa > ea ? sa : sa + 2 * pi) - ea) : (sa > ea ? ea + 2 * pi : ea) - sa;
  line_to(t1.to_point());
  arc_segment(centre.to_point(), {radius, radius}, float(sa), float(sweep));
}

void path::add_rounded_rect(pointf origin, sizef size, const sizef radii[4]) {
  float left = origin.x, top = origin.y, right = origin.x + size.width, bottom = origin.y + size.height;
  const sizef &tl = radii[0], &tr = radii[1], &br = radii[2], &bl = radii[3];
  move_to({left + tl.width, top});
  add_arc({right - tr.width, top + tr.height}, tr, -quarter_turn, quarter_turn);
  add_arc({right - br.width, bottom - br.height}, br, 0, quarter_turn);
  add_arc({left + bl.width, bottom - bl.height}, bl, quarter_turn, quarter_turn);
  add_arc({left + tl.width, top + tl.height}, tl, 2 * quarter_turn, quarter_turn);
  close_figure();
}

}  // namespace gool
