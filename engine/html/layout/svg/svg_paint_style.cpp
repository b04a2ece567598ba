// The paint of an SVG element from its computed style: the stroke and its settings, the bounds
// (the shape grown by this style's stroke, and the children's when overflow is visible), the
// fill and stroke brushes (colours, CSS gradients, SVG gradients by id), and the text colour
// for an element left with neither.
#include <algorithm>
#include <cmath>

#include "html/css/pixels.h"
#include "html/layout/svg/svg_paint.h"
#include "html/paint/gradient_brush.h"

namespace html {

namespace {

// An opacity byte; the markers count as opaque.
int32_t svg_opacity(int32_t o) { return o < 0 || o > 255 ? 255 : o; }

// The alpha is scaled as alpha * opacity / 256, so an opaque colour at opacity 128 gets 255 * 128
// / 256 = 127. Opacity 255 skips the scaling, which would otherwise turn 255 into 254.
tool::handle<gool::brush> svg_solid(gool::color_ref c, int32_t opacity, const style& s) {
  gool::argb color = gool::resolve_color(svg_used_color(c, s));
  int32_t o = svg_opacity(opacity);
  if (o < 255) color = (color & 0x00FFFFFFu) | (((color >> 24) * uint32_t(o) / 256) << 24);
  return tool::handle<gool::brush>(new gool::solid_brush(color));
}

bool svg_is_none(const tool::string& ref) { return ref.to_slice() == tool::chars("none"); }
// Empty, "none" and "inherit" are not gradient ids, so callers go on to the other paint sources
// without a lookup.
bool svg_names_server(const tool::string& ref) {
  return !ref.is_empty() && !svg_is_none(ref) && ref.to_slice() != tool::chars("inherit");
}

// Falls back to def when the length is undefined, inherited or resolves to a non-finite number.
// Stroke width and dash offset both resolve along the horizontal axis.
float svg_style_length(view* v, element& e, const length& l, float def) {
  if (l.is_undefined() || l.is_keyword(length::kw_inherit)) return def;
  pixels p(v, &e);
  p.value = l;
  float r = p.width();
  return std::isfinite(r) ? r : def;
}

// An odd list repeats whole; a negative entry or a zero sum strokes solid. Entries separated by
// commas arrive as a list within the list.
void svg_read_dashes(const tool::value& list, tool::array<float>& out) {
  if (!list.is_array()) return;
  out.clear();
  double sum = 0;
  bool valid = true;
  // Every entry is pushed even after a bad one; validity is judged once at the end, when the whole
  // list is dropped or kept.
  auto take = [&](const tool::value& item) {
    double d = item.get_double();
    valid = valid && d >= 0 && std::isfinite(d);
    sum += d;
    out.push(float(d));
  };
  for (const tool::value& item : list.array_items()) {
    if (!item.is_array()) {
      take(item);
      continue;
    }
    for (const tool::value& inner : item.array_items()) take(inner);
  }
  // Written as a negation so that a sum that is not a number also gives a solid stroke.
  if (!valid || !(sum > 0)) {
    out.clear();
    return;
  }
  if (out.length() % 2) {
    // The length is taken before the loop because each push grows the list: 5, 3, 2 becomes 5, 3,
    // 2, 5, 3, 2, so dashes and gaps alternate evenly.
    size_t n = out.length();
    for (size_t i = 0; i < n; ++i) out.push(out[i]);
  }
}

// A gradient named by id comes first; if the lookup yields none, a set colour takes over. Without
// a stroke the function returns early and leaves the width, caps and dashes as they were, so
// d.stroke has to be tested before any of them is used.
void svg_apply_stroke(view* v, element& e, block_svg_element::layout_data& d, const style& s, const gool::rectf& shape) {
  d.stroke = nullptr;
  if (svg_names_server(s.stroke_ref)) d.stroke = svg_gradient_brush(v, e, s.stroke_ref.to_slice(), shape);
  if (!d.stroke && s.stroke != gool::color_unset && s.stroke != gool::color_inherit)
    d.stroke = svg_solid(s.stroke, s.stroke_opacity, s);
  if (!d.stroke) return;
  d.stroke_width = svg_style_length(v, e, s.stroke_width, 1);
  d.line_cap = s.stroke_linecap < 0 ? 0 : s.stroke_linecap;
  d.line_join = s.stroke_linejoin < 0 ? 0 : s.stroke_linejoin;
  d.miter_limit = std::isfinite(s.stroke_miterlimit) ? s.stroke_miterlimit : 4;
  svg_read_dashes(s.stroke_dasharray, d.dashes);
  d.dash_offset = svg_style_length(v, e, s.stroke_dashoffset, 0);
}

// A CSS gradient is considered only when the reference is empty, so "none" or an unresolved id
// does not bring it in. The solid colour is the last source, used when no brush came from the
// others.
void svg_apply_fill(view* v, element& e, block_svg_element::layout_data& d, const style& s, const gool::rectf& shape) {
  d.fill = nullptr;
  if (svg_names_server(s.fill_ref)) d.fill = svg_gradient_brush(v, e, s.fill_ref.to_slice(), shape);
  else if (s.fill_ref.is_empty() && s.fill_paint) d.fill = make_gradient_brush(v, shape, &e, *s.fill_paint);
  if (!d.fill && s.fill != gool::color_unset && s.fill != gool::color_inherit) d.fill = svg_solid(s.fill, s.fill_opacity, s);
}

// The negated comparisons make a rectangle with a NaN edge empty too. Zero width or height is also
// empty, such as the bounds of an unstroked horizontal line.
bool svg_is_empty(const gool::rectf& r) { return !(r.left < r.right) || !(r.top < r.bottom); }

// Empty rectangles are skipped so that a default one at the origin does not stretch the result: {}
// united with {10, 10, 20, 20} gives the latter, not {0, 0, 20, 20}.
void svg_unite(gool::rectf& r, const gool::rectf& o) {
  if (svg_is_empty(o)) return;
  if (svg_is_empty(r)) {
    r = o;
    return;
  }
  r = {std::min(r.left, o.left), std::min(r.top, o.top), std::max(r.right, o.right), std::max(r.bottom, o.bottom)};
}

}  // namespace

gool::color_ref svg_used_color(gool::color_ref c, const style& s) {
  return c == gool::system_color_ref(gool::system_color_current) ? s.color : c;
}

// get_svg_bounds builds the child first, so the matrix read afterwards is current. All four
// corners are mapped because a rotation can make any of them the outermost: a quarter turn taking
// x, y to -y, x moves {0, 0, 10, 20} to {-20, 0, 0, 10}.
gool::rectf svg_child_bounds(view* v, element& child) {
  gool::rectf b = get_svg_bounds(v, child);
  auto* d = block_svg_element::data_of(child);
  if (!d || svg_is_empty(b)) return b;
  gool::pointf c[4] = {{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}};
  for (gool::pointf& p : c) d->matrix.map(p.x, p.y);
  gool::rectf out{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const gool::pointf& p : c)
    out = {std::min(out.left, p.x), std::min(out.top, p.y), std::max(out.right, p.x), std::max(out.bottom, p.y)};
  return out;
}

// The stroke comes first because the bounds need its width. Both brushes are laid over the bare
// shape, not over d.bounds, so neither stroke width nor children shift a gradient.
void svg_apply_paint_style(view* v, element& e, block_svg_element::layout_data& d, const style& s) {
  gool::rectf shape = d.geometry ? d.geometry->get_bounds() : gool::rectf{};
  svg_apply_stroke(v, e, d, s, shape);
  d.bounds = {};
  if (d.geometry) {
    // The full stroke width is added on each side: a shape from 0 to 10 with a stroke of 4 gets
    // bounds from -4 to 14.
    float grow = d.stroke ? d.stroke_width : 0;
    d.bounds = {shape.left - grow, shape.top - grow, shape.right + grow, shape.bottom + grow};
  }
  // Child bounds are brought into this element's user space before being united, and asking for
  // them builds each child.
  if (s.max_overflow() <= 0)
    for (const node_handle& n : e.children)
      if (n->is_element()) svg_unite(d.bounds, svg_child_bounds(v, *static_cast<element*>(n.ptr())));
  svg_apply_fill(v, e, d, s, shape);
  if (!d.fill && !d.stroke) d.fill = svg_solid(s.color, 255, s);
}

// The record is looked up after the build; without one the result is an empty rectangle, which
// svg_unite ignores.
gool::rectf get_svg_bounds(view* v, element& e) {
  build_svg_geometry(v, e);
  auto* d = block_svg_element::data_of(e);
  return d ? d->bounds : gool::rectf{};
}

}  // namespace html
