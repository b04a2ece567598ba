// Gradient geometry: a linear gradient's line from its start point, extents or angle, a radial
// gradient's centre and radii from its shape and size keyword; a background mapped
// left-to-right mirrors both horizontally.
#include "html/paint/gradient_brush.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "html/css/pixels.h"
#include "html/style/style.h"

namespace html {

namespace {

// The style's mapping packs one three-bit code per group, so group 4 sits in bits 12 to 14; the
// shift and mask in gradient_mirrored read it from there.
constexpr int gradient_background_image_group = 4;
constexpr uint32_t gradient_mapping_mirrored = 3;

// A null element or one without a style counts as not mirrored, so brushes can be made without an
// element.
bool gradient_mirrored(view* v, element* e) {
  const style* s = e ? e->get_style(v) : nullptr;
  return s && ((s->mapping >> (3 * gradient_background_image_group)) & 7) == gradient_mapping_mirrored;
}

bool brush_length_given(const length& l) { return !l.is_undefined(); }

// Lengths against the box: x against its width, y against its height; absent ones are 0.
class gradient_pixels {
public:
  // The box sides are bounded to 1e9 before the cast because a float beyond int32_t's range has no
  // defined conversion; fabs lets a box with swapped edges measure the same.
  gradient_pixels(view* v, element* e, const gool::rectf& box) : measure_(v, e) {
    measure_.reference_width = int32_t(std::clamp(std::fabs(box.right - box.left), 0.0f, 1e9f));
    measure_.reference_height = int32_t(std::clamp(std::fabs(box.bottom - box.top), 0.0f, 1e9f));
  }
  float x(const length& l) { return measure(l, true); }
  float y(const length& l) { return measure(l, false); }

private:
  // One pixels object serves both axes: each call overwrites its value, then asks for the width or
  // height.
  float measure(const length& l, bool horizontal) {
    if (!brush_length_given(l)) return 0;
    measure_.value = l;
    return horizontal ? measure_.width() : measure_.height();
  }
  pixels measure_;
};

// One axis of a start and an extent: a whole percentage places the extent inside the box at
// that fraction, a length offsets from the box edge.
void gradient_axis(gradient_pixels& px, bool horizontal, const length& start, float extent, float low, float size,
                   float& from, float& to) {
  // stored() counts thousandths of a percent and the division drops fractions, so 25.5% acts as
  // 25; negative percentages act as 0.
  if (start.unit() == length::percent) {
    float p = float(std::max(start.stored() / 1000, 0));
    // With low 0, size 200, extent 50 and 25%, s is 50 - 12.5 + 0.5 = 38 and the axis runs 38 to
    // 88. An extent of -50 covers the same span from 88 to 38.
    float s = low + size * p / 100 - std::fabs(extent) * p / 100 + 0.5f;
    if (extent > 0) from = s, to = s + extent;
    else from = s - extent, to = s;
    return;
  }
  from = low + (horizontal ? px.x(start) : px.y(start)) - 0.5f;
  to = from + extent;
}

float gradient_distance(float x, float y) { return std::sqrt(x * x + y * y); }

// The line through p in the direction d that ends at the projection of v (from p) on it.
gradient_line gradient_projected(gool::pointf p, gool::pointf d, gool::pointf v, bool both_sides) {
  // d need not be a unit vector, since t is divided by its squared length: d (50, 0) and v (100,
  // 30) give t = 2, so the line ends 100 to the right of p.
  float dd = d.x * d.x + d.y * d.y;
  // A box too large for floats, or of no size: a line of no length.
  if (!(dd > 0 && std::isfinite(dd))) return {p.x, p.y, p.x, p.y};
  float t = (d.x * v.x + d.y * v.y) / dd;
  // The absolute value keeps the line running along d even when v lies behind p, as it does for
  // upward angles measured against a bottom corner.
  if (both_sides) {
    float a = std::fabs(t);
    return {p.x - d.x * a, p.y - d.y * a, p.x + d.x * a, p.y + d.y * a};
  }
  return {p.x, p.y, p.x + d.x * t, p.y + d.y * t};
}

}  // namespace

// Angles grow clockwise because y points down. In a box of 200 by 100 at the origin, angle 0 gives
// (0, 50) to (200, 50). The direction is scaled by the corner's distance, so an empty box yields a
// zero direction, which gradient_projected turns into a line of no length.
gradient_line gradient_line_centered(const gool::rectf& box, float angle) {
  gool::pointf c{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  gool::pointf v{(angle < 0 ? box.left : box.right) - c.x, box.bottom - c.y};
  float len = gradient_distance(v.x, v.y);
  return gradient_projected(c, {std::cos(angle) * len, std::sin(angle) * len}, v, true);
}

gradient_line gradient_line_from(const gool::rectf& box, float angle, gool::pointf start) {
  constexpr float pi = std::numbers::pi_v<float>;
  // Angles beyond a full turn are brought back so that the quadrant tests below can pick the
  // corner lying in the line's direction.
  float a = std::fmod(angle, 2 * pi);
  gool::pointf corner = a < pi / 2 ? gool::pointf{box.right, box.bottom}
                        : a < pi   ? gool::pointf{box.left, box.bottom}
                        : a < 3 * pi / 2 ? gool::pointf{box.left, box.top}
                                         : gool::pointf{box.right, box.top};
  gool::pointf v{corner.x - start.x, corner.y - start.y};
  float len = gradient_distance(v.x, v.y);
  // Only the far end is projected; the start stays where it was given. From (0, 0) at angle 0 in a
  // 200 by 100 box the line ends at (200, 0).
  return gradient_projected(start, {std::cos(a) * len, std::sin(a) * len}, v, false);
}

void add_gradient_stops(gool::gradient_brush& brush, const gradient& g) {
  for (const gradient_stop& s : g.stops) brush.stops().push(gool::color_stop{gool::resolve_color(s.color), s.position});
}

tool::handle<gool::linear_brush> make_linear_brush(view* v, const gool::rectf& box, element* e, const linear_gradient& g) {
  gradient_pixels px(v, e, box);
  float l = box.left, t = box.top, r = box.right, b = box.bottom;
  gradient_line line;
  // A pair counts only when both of its lengths are given; a lone end_x or end_y is ignored here.
  bool extents = brush_length_given(g.end_x) && brush_length_given(g.end_y);
  bool start = brush_length_given(g.start_x) && brush_length_given(g.start_y);
  if (!extents) {
    if (start) {
      line.x1 = l + px.x(g.start_x), line.y1 = t + px.y(g.start_y);
      // Without extents the end is the start reflected through the centre, moved by half a pixel:
      // start (0, 0) in a 200 by 100 box ends at (201, 101).
      float cx = (l + r) / 2 + 0.5f, cy = (t + b) / 2 + 0.5f;
      line.x2 = 2 * cx - line.x1, line.y2 = 2 * cy - line.y1;
    }
  } else {
    gradient_axis(px, true, g.start_x, px.x(g.end_x), l, std::fabs(r - l), line.x1, line.x2);
    gradient_axis(px, false, g.start_y, px.y(g.end_y), t, std::fabs(b - t), line.y1, line.y2);
  }
  // An angle is applied after the start and extents because two of its three cases reuse the line
  // they produced.
  if (g.angle != gradient_stop::unset_position) {
    if (!brush_length_given(g.start_x) && !brush_length_given(g.start_y)) {
      line = gradient_line_centered(box, g.angle);
    } else if (extents) {
      // The span is sorted first, since negative extents reverse it. The line then crosses its
      // centre, with half-lengths scaled by cosine and sine: x from 0 to 100 at angle 0 gives 0.5
      // to 100.5.
      float x0 = std::min(line.x1, line.x2), x1 = std::max(line.x1, line.x2);
      float y0 = std::min(line.y1, line.y2), y1 = std::max(line.y1, line.y2);
      float cx = (x0 + x1) / 2 + 0.5f, cy = (y0 + y1) / 2 + 0.5f;
      line.x2 = cx + (x1 - x0) * std::cos(g.angle) / 2, line.y2 = cy + (y1 - y0) * std::sin(g.angle) / 2;
      line.x1 = 2 * cx - line.x2, line.y1 = 2 * cy - line.y2;
    } else {
      line = gradient_line_from(box, g.angle, {line.x1, line.y1});
    }
  }
  // Swapping only the x ends reverses the horizontal direction and leaves the vertical one alone.
  if (gradient_mirrored(v, e)) std::swap(line.x1, line.x2);
  tool::handle<gool::linear_brush> brush(new gool::linear_brush({line.x1, line.y1}, {line.x2, line.y2}));
  add_gradient_stops(*brush, g);
  return brush;
}

tool::handle<gool::radial_brush> make_radial_brush(view* v, const gool::rectf& box, element* e, const radial_gradient& g) {
  gradient_pixels px(v, e, box);
  float l = box.left, t = box.top, r = box.right, b = box.bottom;
  float cx = l + px.x(g.center_x) - 0.5f, cy = t + px.y(g.center_y) - 0.5f;
  float rx = 0, ry = 0;
  bool corner = g.extent == radial_gradient::closest_corner || g.extent == radial_gradient::farthest_corner;
  bool closest = g.extent == radial_gradient::closest_side || g.extent == radial_gradient::closest_corner;
  // This range test relies on closest_side being the first and farthest_corner the last of the
  // extent values. An ellipse or circle with another extent keeps radii of 0.
  bool known = g.extent >= radial_gradient::closest_side && g.extent <= radial_gradient::farthest_corner;
  if (g.shape == radial_gradient::shape_ellipse && known) {
    rx = closest ? std::min(r - cx, cx - l) : std::max(r - cx, cx - l);
    ry = closest ? std::min(b - cy, cy - t) : std::max(b - cy, cy - t);
    // Scaling the side radii by the square root of 2 makes the ellipse pass through the corner:
    // radii 100 and 50 become about 141.4 and 70.7, and (100, 50) then satisfies 1/2 + 1/2 = 1.
    if (corner) rx *= 1.4142135f, ry *= 1.4142135f;
  } else if (g.shape == radial_gradient::shape_circle && known) {
    float d[4];
    if (corner) {
      d[0] = gradient_distance(l - cx, t - cy), d[1] = gradient_distance(r - cx, t - cy);
      d[2] = gradient_distance(l - cx, b - cy), d[3] = gradient_distance(r - cx, b - cy);
    } else {
      d[0] = r - cx, d[1] = cx - l, d[2] = b - cy, d[3] = cy - t;
    }
    // A circle compares all four distances together, so both radii stay equal, while the ellipse
    // chooses per axis.
    rx = ry = closest ? *std::min_element(d, d + 4) : *std::max_element(d, d + 4);
  } else if (g.shape != radial_gradient::shape_ellipse && g.shape != radial_gradient::shape_circle) {
    rx = px.x(g.radius_x) - 0.5f, ry = px.y(g.radius_y) - 0.5f;
  }
  // Reflects the centre inside the box: with edges 10 and 210, a centre at 60 moves to 160.
  if (gradient_mirrored(v, e)) cx = l + std::fabs(r - l) - (cx - l);
  // The back end's six numbers: centre, the origin's offset from it (none), radii.
  const float numbers[6] = {cx, cy, 0, 0, rx, ry};
  tool::handle<gool::radial_brush> brush(new gool::radial_brush(numbers));
  add_gradient_stops(*brush, g);
  return brush;
}

tool::handle<gool::brush> make_gradient_brush(view* v, const gool::rectf& box, element* e, const gradient& g) {
  // The kind must be tested before each static_cast, which checks nothing itself.
  if (g.kind() == gradient::kind_linear)
    return make_linear_brush(v, box, e, static_cast<const linear_gradient&>(g)).ptr();
  if (g.kind() == gradient::kind_radial)
    return make_radial_brush(v, box, e, static_cast<const radial_gradient&>(g)).ptr();
  return nullptr;
}

}  // namespace html
