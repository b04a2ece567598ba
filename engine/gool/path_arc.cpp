// SVG elliptical arcs and quadratic curves as cubic Bézier segments, for back ends whose paths
// have neither: the arc's centre is found from its end points (the SVG implementation notes'
// method) and the sweep is cut into at most quarter turns.
#include <algorithm>
#include <cmath>

#include "gool/path.h"

namespace gool {

namespace {

constexpr float arc_tiny = 1e-6f;
constexpr float arc_full_turn = 6.2831855f;
constexpr float arc_quarter_turn = 1.5707964f;

// The signed angle from u to v.
float arc_angle_between(float ux, float uy, float vx, float vy) {
  float length = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
  float cosine = length > 0 ? std::clamp((ux * vx + uy * vy) / length, -1.0f, 1.0f) : 1.0f;
  float angle = std::acos(cosine);
  return uy * vx > ux * vy ? -angle : angle;
}

}  // namespace

void path::quadratic_to(pointf end, pointf control) {
  pointf start = get_last_point();
  constexpr float two_thirds = 2.0f / 3.0f;
  cubic_to(end, {start.x + two_thirds * (control.x - start.x), start.y + two_thirds * (control.y - start.y)},
           {end.x + two_thirds * (control.x - end.x), end.y + two_thirds * (control.y - end.y)});
}

void path::arc_to(pointf end, sizef radii, float rotation, bool large_arc, bool sweep, bool relative) {
  pointf p1 = get_last_point();
  pointf p2 = relative ? pointf{end.x + p1.x, end.y + p1.y} : end;
  float rx = radii.width, ry = radii.height;
  float dx = p2.x - p1.x, dy = p2.y - p1.y;
  if (std::hypot(dx, dy) < arc_tiny || std::fabs(rx) < arc_tiny || std::fabs(ry) < arc_tiny ||
      !std::isfinite(rx * ry * rotation * dx * dy)) {
    line_to(p2);
    return;
  }
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  float c = std::cos(rotation), s = std::sin(rotation);
  float x1 = c * (p1.x - p2.x) / 2 + s * (p1.y - p2.y) / 2;
  float y1 = -s * (p1.x - p2.x) / 2 + c * (p1.y - p2.y) / 2;
  float lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  float d = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  float k = d > 0 ? std::sqrt(std::max(0.0f, rx * rx * ry * ry - d) / d) : 0.0f;
  if (large_arc == sweep) k = -k;
  float cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  float cx = c * cx1 - s * cy1 + (p1.x + p2.x) / 2;
  float cy = s * cx1 + c * cy1 + (p1.y + p2.y) / 2;
  float ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  float theta1 = arc_angle_between(1, 0, ux, uy);
  float delta = arc_angle_between(ux, uy, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // The sweep flag alone gives the direction: a half turn, whose sign the angle leaves open,
  // goes the way it asks too.
  if (!sweep && delta > 0) delta -= arc_full_turn;
  else if (sweep && delta < 0) delta += arc_full_turn;
  if (std::fabs(std::fabs(delta) - arc_full_turn / 2) < arc_tiny) delta = sweep ? arc_full_turn / 2 : -arc_full_turn / 2;
  // Radii or points near the float range overflow the centre: the arc is its chord.
  if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rx * ry)) {
    line_to(p2);
    return;
  }

  int n = int(std::fabs(delta) / arc_quarter_turn + 1);
  float h = delta / float(2 * n);
  float t = std::fabs(1.3333334f * (1 - std::cos(h)) / std::sin(h));
  if (delta < 0) t = -t;
  auto point_at = [&](float theta) {
    return pointf{cx + rx * std::cos(theta) * c - ry * std::sin(theta) * s,
                  cy + rx * std::cos(theta) * s + ry * std::sin(theta) * c};
  };
  auto tangent_at = [&](float theta) {
    return pointf{t * (-rx * std::sin(theta) * c - ry * std::cos(theta) * s),
                  t * (-rx * std::sin(theta) * s + ry * std::cos(theta) * c)};
  };
  pointf previous = point_at(theta1), previous_tangent = tangent_at(theta1);
  for (int i = 1; i <= n; ++i) {
    float theta = theta1 + delta * float(i) / float(n);
    pointf here = point_at(theta), tangent = tangent_at(theta);
    cubic_to(here, {previous.x + previous_tangent.x, previous.y + previous_tangent.y},
             {here.x - tangent.x, here.y - tangent.y});
    previous = here;
    previous_tangent = tangent;
  }
}

}  // namespace gool
