// Fills, strokes and Clear. Rectangles under axis-aligned transforms go to cairo as device
// rectangles (its fastest path); other shapes as figures.
#include "d2d/canvas/canvas.h"
#include "d2d/canvas/device_path.h"
#include "d2d/geometry/stroke_geometry.h"
#include "d2d/objects/brush.h"
#include "d2d/objects/geometry.h"
#include "d2d/objects/stroke_style.h"

namespace winapi::d2d {
namespace {

cairo_fill_rule_t fill_rule(const path_data& data) {
  return data.fill_mode == D2D1_FILL_MODE_WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD;
}

// A triangle cap falls to the default here; stroke builds such caps as shapes and gives cairo butt
// ends.
cairo_line_cap_t to_cairo(D2D1_CAP_STYLE cap) {
  switch (cap) {
    case D2D1_CAP_STYLE_SQUARE: return CAIRO_LINE_CAP_SQUARE;
    case D2D1_CAP_STYLE_ROUND: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
  }
}

cairo_line_join_t to_cairo(D2D1_LINE_JOIN join) {
  switch (join) {
    case D2D1_LINE_JOIN_BEVEL: return CAIRO_LINE_JOIN_BEVEL;
    case D2D1_LINE_JOIN_ROUND: return CAIRO_LINE_JOIN_ROUND;
    default: return CAIRO_LINE_JOIN_MITER;
  }
}

// How a stroke is drawn: cairo's own caps and dashes where they fit, shapes otherwise.
struct stroke_plan {
  D2D1_CAP_STYLE start = D2D1_CAP_STYLE_FLAT, end = D2D1_CAP_STYLE_FLAT;
  D2D1_LINE_JOIN join = D2D1_LINE_JOIN_MITER;
  double miter_limit = 10;
  std::vector<double> dashes;  // user units
  double dash_offset = 0;
  double period = 0;  // of the dash pattern, user units, even when too dense to dash
};

// The plan for a stroke of `length` user units drawn with the style.
stroke_plan plan_stroke(const stroke_style* style, double width, double length) {
  stroke_plan plan;
  if (!style) return plan;
  const D2D1_STROKE_STYLE_PROPERTIES& p = style->properties();
  plan.start = p.startCap;
  plan.end = p.endCap;
  plan.join = p.lineJoin;
  plan.miter_limit = std::max(1.0f, p.miterLimit);
  for (float d : style->pattern()) {
    plan.dashes.push_back(d * width);
    plan.period += d * width;
  }
  // A length that is no number (a figure out of range) counts as too many.
  bool dense = !(plan.period > 0) || !(length / plan.period * double(plan.dashes.size()) <= most_dashes);
  if (plan.dashes.empty() || dense) {
    plan.dashes.clear();
    return plan;
  }
  // Every end of a dashed stroke takes the dash cap.
  plan.start = plan.end = p.dashCap;
  plan.dash_offset = p.dashOffset * width;
  return plan;
}

}  // namespace

void canvas::fill_rect(const D2D1_RECT_F& rect, ID2D1Brush* brush) {
  if (!ready()) return;
  brush_source* b = usable_brush(brush);
  if (!b) return;
  affine m = to_device();
  // The general path takes over when the transform would turn or skew the rectangle or is not
  // finite; the figures are already in user space, so their shape is the identity.
  if (!m.axis_aligned() || !m.is_finite()) return fill(figures_of(rect), affine{}, brush);
  cairo_identity_matrix(cr_);
  if (!append_device_rect(cr_, m.apply({rect.left, rect.top}), m.apply({rect.right, rect.bottom}))) return;
  if (!b->set_source(cr_, m)) return;
  cairo_set_antialias(cr_, cairo_antialias());
  paint_path(b, false);
  check_status();
}

void canvas::fill(const path_data& data, const affine& shape, ID2D1Brush* brush, ID2D1Brush* opacity_brush) {
  if (!ready()) return;
  brush_source* b = usable_brush(brush);
  brush_source* mask = opacity_brush ? usable_brush(opacity_brush) : nullptr;
  if (!b || (opacity_brush && !mask)) return;
  affine m = to_device();
  cairo_identity_matrix(cr_);
  // The figures go through their own shape and then the target's transform, while the brush takes
  // the transform alone because it is placed in user space.
  if (!append_fill_path(cr_, data, shape * m) || !b->set_source(cr_, m)) return;
  cairo_set_fill_rule(cr_, fill_rule(data));
  cairo_set_antialias(cr_, cairo_antialias());
  if (!mask) {
    paint_path(b, false);
  } else {
    // The coloured shape is drawn into a group first, so that the opacity brush can then act as a
    // mask over the finished result.
    cairo_push_group(cr_);
    paint_path(b, false);
    cairo_pattern_t* content = cairo_pop_group(cr_);
    if (mask->set_source(cr_, m)) {
      cairo_pattern_t* alpha = cairo_pattern_reference(cairo_get_source(cr_));
      cairo_set_source(cr_, content);
      cairo_mask(cr_, alpha);
      cairo_pattern_destroy(alpha);
    }
    cairo_pattern_destroy(content);
  }
  check_status();
}

void canvas::stroke(const path_data& data, const affine& shape, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style) {
  if (!ready()) return;
  brush_source* b = usable_brush(brush);
  auto* s = as<stroke_style>(style);
  if (!b) return;
  if (style && !s) return fail(E_INVALIDARG);
  affine m = to_device();
  if (!(width > 0) || !std::isfinite(width) || !m.invertible()) return;
  // A pen wider than the device limit covers everything it could: narrower is the same.
  double pen = std::min(double(width), device_limit / 4 / m.max_scale());
  double length = control_length(data, shape);
  stroke_plan plan = plan_stroke(s, pen, length);
  const path_data* figures = &data;
  affine figures_shape = shape;
  path_data dashed;
  bool triangle_dashes = s && s->properties().dashCap == D2D1_CAP_STYLE_TRIANGLE;
  if (!plan.dashes.empty() && triangle_dashes) {
    dashed = dash_figures(data, shape, plan.dashes, plan.dash_offset, 0.1 / m.max_scale());
    plan.dashes.clear();
    figures = &dashed;
    figures_shape = affine{};
  }
  cairo_identity_matrix(cr_);
  if (!b->set_source(cr_, m)) return;
  bool whole;
  double drawn = length;
  if (!append_stroke_path(cr_, *figures, figures_shape, m, pen, whole, triangle_dashes ? 0 : plan.period, &drawn))
    return;
  // Only the part in sight counts towards too many dashes.
  if (!triangle_dashes && drawn < length) plan = plan_stroke(s, pen, drawn);
  bool cap_shapes = plan.start != plan.end || plan.start == D2D1_CAP_STYLE_TRIANGLE;
  cairo_set_line_width(cr_, pen);
  cairo_set_line_cap(cr_, cap_shapes ? CAIRO_LINE_CAP_BUTT : to_cairo(plan.start));
  cairo_set_line_join(cr_, to_cairo(plan.join));
  cairo_set_miter_limit(cr_, plan.miter_limit / 2);
  cairo_set_dash(cr_, plan.dashes.data(), int(plan.dashes.size()), plan.dash_offset);
  cairo_set_antialias(cr_, cairo_antialias());
  if (!cap_shapes || !whole) {
    paint_path(b, true);
  } else {
    // Stroke and caps as one shape: painted into a group with the source operator so that
    // where they overlap nothing is painted twice.
    path_data caps;
    add_cap_shapes(*figures, figures_shape, pen / 2, plan.start, plan.end, caps);
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_identity_matrix(cr_);
    if (append_fill_path(cr_, caps, m)) {
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr_);
    }
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, b->leftover_opacity());
  }
  cairo_set_dash(cr_, nullptr, 0, 0);
  check_status();
}

bool canvas::figures_of_geometry(ID2D1Geometry* geometry, const path_data*& data, affine& shape) {
  auto* g = as<const geometry_source>(geometry);
  if (!g) fail(E_INVALIDARG);
  else if (!g->figures(data, shape)) fail(D2DERR_WRONG_STATE);
  else return true;
  return false;
}

void canvas::fill_geometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacity_brush) {
  const path_data* data;
  affine shape;
  // Readiness is asked first, so a call outside a session fails for that and the geometry is not
  // consulted.
  if (ready() && figures_of_geometry(geometry, data, shape)) fill(*data, shape, brush, opacity_brush);
}

void canvas::stroke_geometry(ID2D1Geometry* geometry, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style) {
  const path_data* data;
  affine shape;
  if (ready() && figures_of_geometry(geometry, data, shape)) stroke(*data, shape, brush, width, style);
}

void canvas::clear(const D2D1_COLOR_F* color) {
  if (!ready()) return;
  D2D1_COLOR_F c = color ? *color : D2D1_COLOR_F{0, 0, 0, 0};
  // A target that ignores alpha is cleared opaque, so a null colour gives opaque black there and
  // transparent black elsewhere.
  double alpha = format_.alphaMode == D2D1_ALPHA_MODE_IGNORE ? 1 : channel(c.a);
  cairo_save(cr_);
  // Replaces the pixels instead of blending, still within the clips now pushed. The restore
  // matters because other drawing here relies on the default operator.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr_, channel(c.r), channel(c.g), channel(c.b), alpha);
  cairo_paint(cr_);
  cairo_restore(cr_);
  check_status();
}

}  // namespace winapi::d2d
