// The fill and stroke a vector image drawn inside an element takes from the element's style:
// the SVG-style fill, stroke and stroke geometry, falling back to the text colour.
#include <cmath>

#include "gool/brush.h"
#include "gool/graphics.h"
#include "html/css/pixels.h"
#include "html/paint/gradient_brush.h"
#include "html/style/style.h"

namespace gool {

namespace {

argb vector_paint_faded(argb color, uint8_t opacity) {
  if (opacity == 255) return color;
  uint32_t alpha = (color >> 24) * opacity / 255;
  return (color & 0x00FFFFFF) | alpha << 24;
}

// The stroke width in the image's units times the scale: 0 for filled shapes, 1 by default.
float vector_paint_stroke_width(html::element* e, const html::style& s, sizef size, bool filled, float scale) {
  float width = filled ? 0.0f : 1.0f;
  if (s.stroke_width.is_undefined()) return width;
  html::pixels p(e ? e->get_document_view() : nullptr, e);
  p.value = s.stroke_width;
  p.reference_width = int32_t(std::fmin(std::fabs(size.width), 1e9f));
  p.reference_height = int32_t(std::fmin(std::fabs(size.height), 1e9f));
  width = p.width() * scale;
  return std::isfinite(width) && width > 0 ? width : 0.0f;
}

// The dash lengths, the last repeated once more when their count is odd; the offset only when
// it is a plain number.
void vector_paint_dashes(graphics& g, const html::style& s) {
  tool::slice<tool::value> items = s.stroke_dasharray.is_array() ? s.stroke_dasharray.array_items()
                                                                  : tool::slice<tool::value>(&s.stroke_dasharray, 1);
  if (s.stroke_dasharray.is_undefined() || items.length == 0) return;
  tool::array<float> dashes;
  float total = 0;
  for (const tool::value& v : items) {
    float d = float(v.get_double());
    // A negative or endless length voids the whole pattern, as does one of no length.
    if (!std::isfinite(d) || d < 0) return;
    total += d;
    dashes.push(d);
  }
  if (!(total > 0) || !std::isfinite(total)) return;
  if (dashes.length() % 2) {
    float repeated = dashes.last();
    dashes.push(repeated);
  }
  const html::length& o = s.stroke_dashoffset;
  float offset = o.unit() == html::length::number ? float(o.stored()) / 1000.0f : 0.0f;
  g.set_dash_pattern(dashes.to_slice(), offset);
}

}  // namespace

float graphics::set_paint_from_style(sizef size, bool filled, uint8_t opacity, float scale) {
  if (!current_style) return 0;
  const html::style& s = *current_style;
  auto* e = const_cast<html::element*>(current_element);
  argb stroke = resolve_color(html::color_is_set(s.stroke) ? s.stroke : s.color);
  argb fill = filled ? stroke : 0;
  tool::handle<brush> gradient;
  if (html::color_is_set(s.fill))
    fill = resolve_color(s.fill);
  else if (s.fill_paint)
    gradient = html::make_gradient_brush(e ? e->get_document_view() : nullptr,
                                         {0, 0, scale * size.width, scale * size.height}, e, *s.fill_paint);
  stroke = vector_paint_faded(stroke, opacity);
  fill = vector_paint_faded(fill, opacity);
  float width = vector_paint_stroke_width(e, s, size, filled, scale);
  if (width > 0) {
    tool::handle<brush> pen(new solid_brush(stroke));
    set_stroke(pen.ptr());
    set_stroke_width(width);
    set_line_cap(html::int_or_zero(s.stroke_linecap));
    float miter = s.stroke_miterlimit == html::style_marker::float_not_set ? 4.0f : s.stroke_miterlimit;
    set_line_join(html::int_or_zero(s.stroke_linejoin), miter);
    vector_paint_dashes(*this, s);
  }
  if (fill >> 24) {
    tool::handle<brush> paint(new solid_brush(fill));
    set_fill_brush(paint.ptr());
  } else if (gradient) {
    set_fill_brush(gradient.ptr());
  }
  return width;
}

}  // namespace gool
