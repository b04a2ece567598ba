// The element pixel converter: each unit of a length along either axis, for one element in one
// view. Products of pixels and thousandths are taken in 64 bits or in float, and only the
// callers that need integers round, saturating.
#include "html/css/pixels.h"

#include <cmath>

#include "gool/resolution_provider.h"
#include "html/css/calc_env.h"
#include "html/dom/document.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/eval/conduit.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

const style* pixels_style_of(const element* e) { return e ? e->current_style() : nullptr; }

bool pixels_zoom_set(const style* s) { return s && !std::isinf(s->zoom); }

// A layout size, 0 while not measured.
float pixels_measured(int32_t size) { return size < -0x7FFFFFFE ? 0.0f : float(size); }

}  // namespace

gool::resolution_provider& pixels::provider_of(view* v) {
  return v ? v->get_resolution_provider() : gool::default_resolution_provider();
}

float pixels::zoomed_for(const element* e, float px) {
  element* parent = e ? e->parent() : nullptr;
  if (!parent) return px;
  const style* own = pixels_style_of(e);
  const style* up = pixels_style_of(parent);
  if (!pixels_zoom_set(own) || !pixels_zoom_set(up)) return px;
  return px * up->zoom;
}

float pixels::width() { return along(true); }
float pixels::height() { return along(false); }

float pixels::percent_of_width(float percent) { return percent_of(true, percent); }
float pixels::percent_of_height(float percent) { return percent_of(false, percent); }

float pixels::percent_of(bool horizontal, float percent) {
  int32_t reference = horizontal ? reference_width : reference_height;
  float base = float(reference);
  if (reference == 0) {
    // No reference box: an element inside a parent gets 0, the root the view's work area.
    if (element_ && element_->parent()) return 0;
    gool::rect area = view_ ? view_->get_work_area() : gool::rect();
    base = float(horizontal ? area.width() : area.height());
  }
  return base * percent / 100;
}

float pixels::font_relative(bool horizontal, int64_t v, int32_t divisor, bool root_font) {
  const style* s = pixels_style_of(element_.ptr());
  if (root_font && element_) {
    document* d = element_->get_owner_document();
    if (d && d->current_style()) s = d->current_style();
  }
  if (!s) return 0;
  const length& font = s->font_size;
  double font_points = 0;
  if (font.unit() == length::pt)
    font_points = font.stored();
  else if (!horizontal && divisor == 2000 && (font.unit() == length::px || font.unit() == length::dip))
    font_points = double(font.stored()) * 72 / 96;
  else
    return 0;
  gool::point dpi = provider().get_resolution();
  double thousandth_points = double(v) * font_points / divisor;
  return zoomed(float(thousandth_points / 72000 * (horizontal ? dpi.x : dpi.y)));
}

float pixels::keyword_pixels(bool horizontal, int32_t code) {
  gool::point dpi = provider().get_resolution();
  float d = float(horizontal ? dpi.x : dpi.y);
  switch (code) {
    case length::kw_none:
    case length::kw_auto: return 0;
    case length::kw_medium: return zoomed(std::roundf(2 * d / 96));
    case length::kw_thin: return zoomed(std::roundf(d / 96));
    case length::kw_thick: return zoomed(std::roundf(3 * d / 96));
    case length::kw_min_content:
    case length::kw_max_content: {
      layout_data* l = element_ ? element_->layout.ptr() : nullptr;
      if (!l) return 0;
      bool min = code == length::kw_min_content;
      return pixels_measured(horizontal ? (min ? l->min_content_width : l->max_content_width)
                                        : (min ? l->min_content_height : l->max_content_height));
    }
    default: return zoomed(float(provider().system_metric(code)));
  }
}

float pixels::box_relative(bool horizontal) {
  if (zeroes_box_lengths() || !element_) return 0;
  int64_t v = value.stored();
  if (value.unit() == length::width_percent) {
    if (horizontal) return float(double(element_->get_size().width) * double(v) / 100000);
    layout_data* l = element_->layout.ptr();
    return l ? float(double(l->laid_out_width) * double(v) / 100000) : 0.0f;
  }
  if (horizontal) return float(double(element_->get_size().height) * double(v) / 100000);
  return own_height_percent(v);
}

float pixels::own_height_percent(int64_t v) {
  const style* s = pixels_style_of(element_.ptr());
  length declared = s ? s->height : length();
  switch (declared.unit()) {
    case length::undefined:
    case length::percent:
    case length::flex:
    case length::width_percent:
    case length::height_percent: {
      if (reference_height > 0) return float(double(reference_height) * double(v) / 100000);
      layout_data* l = element_->layout.ptr();
      return l ? pixels_measured(l->max_content_height) : 0.0f;
    }
    default: {
      pixels nested(view_, element_.ptr());
      nested.value = declared;
      if (layout_data* l = element_->layout.ptr()) {
        nested.reference_width = l->laid_out_width;
        nested.reference_height = l->laid_out_height;
      }
      return float(double(zoomed(nested.height())) * double(v) / 100000);
    }
  }
}

float pixels::viewport_relative() {
  if (view_) view_->uses_viewport_units = true;
  if (zeroes_box_lengths()) return 0;
  gool::size vp = provider().get_viewport_size();
  int64_t side = 0;
  switch (value.unit()) {
    case length::vw: side = vp.width; break;
    case length::vh: side = vp.height; break;
    case length::vmin: side = std::min(vp.width, vp.height); break;
    default: side = std::max(vp.width, vp.height); break;
  }
  return float(double(value.stored()) * double(side) / 100000);
}

float pixels::expression_pixels(bool horizontal) {
  auto* program = dynamic_cast<tool::eval::conduit*>(value.expression());
  if (!program) return 0;
  length kept = value;
  if (!element_) return 0;
  tool::value result = element_->make_calc_env(view_, program, *this, horizontal);
  value = kept;
  if (result.type() == tool::value::t_length) return float(int32_t(result.bits())) / 1000;
  return float(result.get_int32());
}

float pixels::along(bool horizontal) {
  int64_t v = value.stored();
  gool::point dpi = provider().get_resolution();
  float d = float(horizontal ? dpi.x : dpi.y);
  switch (value.unit()) {
    case length::em: return font_relative(horizontal, v, 1000, false);
    case length::rem: return font_relative(horizontal, v, 1000, true);
    case length::ex: return font_relative(horizontal, v, 2000, false);
    case length::percent:
      if (horizontal) return percent_of_width(float(v) / 1000);
      return zeroes_box_lengths() ? 0.0f : percent_of_height(float(v) / 1000);
    case length::keyword: return keyword_pixels(horizontal, int32_t(v));
    case length::px:
      if (!provider().is_scaling()) return float(v) / 1000;
      [[fallthrough]];
    case length::dip: return zoomed(std::roundf(float(v) / 1000 * d / 96));
    case length::number: return zoomed(float(v) / 1000);
    case length::width_percent:
    case length::height_percent: return box_relative(horizontal);
    case length::vw:
    case length::vh:
    case length::vmin:
    case length::vmax: return viewport_relative();
    case length::ppx: return float(v) / 1000;
    case length::calc: return expression_pixels(horizontal);
    case length::ch: {
      if (!view_) return 0;
      tool::handle<gool::font> f = view_->get_font(pixels_style_of(element_.ptr()));
      return f ? f->ch_width() * float(v) / 1000 : 0.0f;
    }
    default: {
      int64_t points = 0;
      if (!value.points(points)) return 0;  // flex, steps, undefined, expressions
      return zoomed(float(double(points) / 72000 * d));
    }
  }
}

float dips::width() {
  return provider().pixels_to_dips_f({pixels::width(), 0}).x;
}

float dips::height() {
  return provider().pixels_to_dips_f({0, pixels::height()}).y;
}

float image_position_pixels::percent_of_width(float percent) {
  return percent * float(reference_width) / 100 - percent * float(image_width) / 100;
}

float image_position_pixels::percent_of_height(float percent) {
  return percent * float(reference_height) / 100 - percent * float(image_height) / 100;
}

namespace {

width_or_flex pixels_or_flex(const length& l, view* v, element* e, gool::size reference, bool horizontal) {
  width_or_flex out;
  if (l.is_undefined()) return out;
  if (l.unit() == length::flex) {
    out.flex = l.stored();
    return out;
  }
  pixels p(v, e);
  p.value = l;
  p.reference_width = reference.width;
  p.reference_height = reference.height;
  out.pixels = tool::saturate_int32(tool::round_half_away(horizontal ? p.width() : p.height()));
  return out;
}

}  // namespace

width_or_flex to_width_or_flex(const length& l, view* v, element* e, gool::size reference) {
  return pixels_or_flex(l, v, e, reference, true);
}

width_or_flex to_height_or_flex(const length& l, view* v, element* e, gool::size reference) {
  return pixels_or_flex(l, v, e, reference, false);
}

}  // namespace html
