// Brushes become cairo sources; figures in world space are filled and stroked through the
// device-limit checks of the Direct2D layer.
#include <cmath>

#include "d2d/canvas/device_path.h"
#include "gdiplus/objects.h"

using namespace Gdiplus;
using winapi::d2d::affine;

namespace winapi::gdiplus {
namespace {

// Turns a brush into a cairo source and fills or strokes a path with it. Both drawing functions
// call set_source first; except for solid colours it builds a pattern in a space of its own,
// places that space on the device and gives cairo the inverse. The path then goes through the d2d
// append helpers and is drawn only when they answer true. Settings land on the cairo context of
// the graphics and stay there, so each call sets what it relies on and leaves no path behind.
void add_stop(cairo_pattern_t* pattern, double offset, ARGB c) {
  // ARGB keeps alpha in the top byte, then red, green and blue, while cairo wants fractions:
  // 0x80FF0000 becomes red 1 with alpha 128 / 255, about 0.5.
  cairo_pattern_add_color_stop_rgba(pattern, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                    (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

cairo_extend_t extend_of(WrapMode wrap, bool gradient) {
  if (wrap == WrapModeClamp) return gradient ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE;
  // A cairo pattern has one extend mode for both axes, so the flipping modes all become REFLECT.
  return wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT;
}

// The caller owns the returned pattern and must destroy it. Positions are read by the index of the
// colours, so there must be at least as many of them.
cairo_pattern_t* gradient_of(const GpBrush& brush) {
  cairo_pattern_t* pattern;
  if (brush.type == BrushTypeLinearGradient) {
    pattern = cairo_pattern_create_linear(brush.from.x, brush.from.y, brush.to.x, brush.to.y);
    for (size_t i = 0; i < brush.colors.size(); ++i) add_stop(pattern, brush.positions[i], brush.colors[i]);
    cairo_pattern_set_extend(pattern, extend_of(brush.wrap, true));
    return pattern;
  }
  // The unit circle around the origin stands for the ellipse; the blend runs inwards.
  d2d::point radius = brush.box_size * 0.5, middle = brush.box_origin + radius;
  // The focus is the brush's centre measured in radii from the middle of the box: for a box at 0,0
  // of 100 by 50 and a centre at 75,25 it is 0.5,0.
  d2d::point focus{(brush.centre.x - middle.x) / radius.x, (brush.centre.y - middle.y) / radius.y};
  pattern = cairo_pattern_create_radial(focus.x, focus.y, 0, 0, 0, 1);
  // Position 0 is the rim and 1 the centre, but cairo counts from the focus outwards. Walking
  // backwards keeps the offsets rising: positions 0, 0.3, 1 become offsets 0, 0.7, 1.
  for (size_t i = brush.colors.size(); i-- > 0;) add_stop(pattern, 1 - brush.positions[i], brush.colors[i]);
  // A clamped path gradient paints nothing outside its ellipse; PAD would spread the rim colour
  // over the rest of the figure.
  cairo_pattern_set_extend(pattern, brush.wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : extend_of(brush.wrap, true));
  return pattern;
}

// Where the pattern's own space lies in world space.
affine pattern_space(const GpBrush& brush) {
  if (brush.type != BrushTypePathGradient) return brush.transform;
  d2d::point radius = brush.box_size * 0.5, middle = brush.box_origin + radius;
  // The left matrix applies first: the unit circle is stretched to the box, then the brush's own
  // transform follows. With radius 50 and middle 50, x = 1 lands on 100, the box's right edge.
  return affine{radius.x, 0, 0, radius.y, middle.x, middle.y} * brush.transform;
}

}  // namespace

void set_source(cairo_t* cr, const GpBrush& brush, const GpGraphics& g) {
  ARGB c = brush.color;
  if (brush.type == BrushTypeSolidColor) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
    return;
  }
  cairo_pattern_t* pattern;
  bool texture = brush.type == BrushTypeTextureFill;
  if (texture) {
    pattern = cairo_pattern_create_for_surface(brush.texture);
    cairo_pattern_set_extend(pattern, extend_of(brush.wrap, false));
  } else {
    pattern = gradient_of(brush);
  }
  // Cairo's pattern matrix leads from user space to the pattern, the opposite of this product,
  // hence the inverse below.
  affine to_pattern = pattern_space(brush) * (texture ? g.to_pixels() : g.to_device());
  if (to_pattern.invertible()) {
    affine m = to_pattern.inverse();
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.e, m.f);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
  } else {
    // A flattened pattern space has no inverse, and cairo would go into an error state on such a
    // matrix, so the source becomes fully transparent.
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
  }
  // The context holds its own reference after cairo_set_source; this drops the one from creation,
  // on both branches.
  cairo_pattern_destroy(pattern);
}

GpStatus fill(GpGraphics& g, const GpBrush& brush, const d2d::path_data& data) {
  cairo_t* cr = g.cr;
  affine to_device = g.to_device();
  set_source(cr, brush, g);
  cairo_set_antialias(cr, g.antialiased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, data.fill_mode == D2D1_FILL_MODE_WINDING ? CAIRO_FILL_RULE_WINDING
                                                                    : CAIRO_FILL_RULE_EVEN_ODD);
  if (d2d::append_fill_path(cr, data, to_device)) cairo_fill(cr);
  // When nothing was filled, the path may still hold points that the next drawing call would pick
  // up.
  cairo_new_path(cr);
  return Ok;
}

namespace {

cairo_line_cap_t cap_of(LineCap cap) {
  switch (cap) {
    case LineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t join_of(LineJoin join) {
  switch (join) {
    case LineJoinBevel: return CAIRO_LINE_JOIN_BEVEL;
    case LineJoinRound: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
  }
}

// Dash and gap lengths of the named styles, in pen widths.
std::vector<double> dashes_of(const GpPen& pen) {
  switch (pen.dash_style) {
    case DashStyleDash: return {3, 1};
    case DashStyleDot: return {1, 1};
    case DashStyleDashDot: return {3, 1, 1, 1};
    case DashStyleDashDotDot: return {3, 1, 1, 1, 1, 1};
    case DashStyleCustom: return {pen.dashes.begin(), pen.dashes.end()};
    default: return {};
  }
}

}  // namespace

GpStatus stroke(GpGraphics& g, const GpPen& pen, const d2d::path_data& data) {
  cairo_t* cr = g.cr;
  affine to_device = g.to_device();
  // set_source computes its matrix for device coordinates, and cairo ties a source to the user
  // space in force when it is set, so the identity must come first.
  cairo_identity_matrix(cr);
  set_source(cr, pen.brush, g);
  cairo_set_antialias(cr, g.antialiased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  bool whole = true;
  // A pen thinner than a device pixel still draws one pixel wide.
  double width = std::max<double>(pen.width, 1 / std::max(to_device.max_scale(), 1e-9));
  std::vector<double> dashes = dashes_of(pen);
  // Scales the lengths by the pen width and adds them up: DashDot at width 2 becomes 6, 2, 2, 2
  // with a period of 12. A solid pen leaves the period at 0.
  double period = 0;
  for (double& d : dashes) period += d *= width;
  // A figure cut to the device range keeps its dashes in step with the uncut one.
  double drawn = 0;
  if (d2d::append_stroke_path(cr, data, {}, to_device, pen.width, whole, period, &drawn)) {
    cairo_set_line_width(cr, width);
    // Cairo has one cap for both ends of a line, and the start cap supplies it.
    cairo_set_line_cap(cr, cap_of(pen.start_cap));
    cairo_set_line_join(cr, join_of(pen.join));
    cairo_set_miter_limit(cr, std::max<double>(pen.miter_limit, 1));
    // So many dashes in sight look like a solid line, which is what is drawn then.
    bool dashed = period > 0 && (whole || drawn / period * double(dashes.size()) <= d2d::most_dashes);
    if (dashed) cairo_set_dash(cr, dashes.data(), int(dashes.size()), pen.dash_offset * width);
    cairo_stroke(cr);
    // Dashes stay on the context, so a later stroke that sets none would inherit them.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_new_path(cr);
  cairo_identity_matrix(cr);
  return Ok;
}

}  // namespace winapi::gdiplus
