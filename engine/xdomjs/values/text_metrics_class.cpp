// Graphics.TextMetrics. The box values are the placed box scaled by the whole device pixels one
// CSS pixel covers; "width" is the laid-out box's own width as the layout gives it; the font
// values come from the font the view resolves for the measured text's style.
#include "xdomjs/values/text_metrics_class.h"

#include <cmath>

#include "gool/font.h"
#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/resource_class_frame.h"
#include "xdomjs/values/text_layout_access.h"

namespace qjs {
namespace text_metrics_parts {
namespace {

resource_class metrics_class{
    .class_name = "Graphics.TextMetrics", .constructor_name = "TextMetrics", .property = "TextMetrics"};

// Made by a script: an object without a record, which every member refuses.
JSValue construct_metrics(JSContext* ctx, JSValueConst new_target, int, JSValueConst*) {
  return new_resource_object(ctx, metrics_class, nullptr, new_target);
}

enum measure : int16_t {
  measure_width, measure_box_left, measure_box_right, measure_box_ascent, measure_box_descent,
  measure_font_ascent, measure_font_descent, measure_baseline
};

// The ascent (or the descent) of the font of the measured text's style, in CSS pixels.
float font_extent(JSContext* ctx, const text_layout_metrics& m, bool ascent) {
  html::view* v = xcontext(ctx).get_view();
  html::element* block = m.layout ? inner_block(*m.layout) : nullptr;
  if (!v || !block) return 0;
  tool::handle<gool::font> f = v->get_font(block->get_style(v));
  if (!f) return 0;
  return float(ascent ? f->ascent : f->descent) / text_scale(ctx);
}

JSValue metric(JSContext* ctx, JSValueConst self, int which) {
  text_layout_metrics* m = text_metrics_of(self);
  if (!m) throw om::type_error("Graphics.TextMetrics expected");
  float value = 0;
  switch (which) {
    case measure_width: value = m->layout ? m->layout->box_size().width : 0; break;
    case measure_box_left: value = m->left; break;
    case measure_box_right: value = m->right; break;
    case measure_box_ascent: value = std::fabs(m->top); break;
    case measure_box_descent: value = std::fabs(m->bottom); break;
    case measure_font_ascent: value = font_extent(ctx, *m, true); break;
    case measure_font_descent: value = font_extent(ctx, *m, false); break;
    default: break;
  }
  return JS_NewFloat64(ctx, value);
}

JSCFunctionListEntry measure_getter(const char* name, measure which) {
  return entry::getter_magic(name, guarded_getter_magic<metric>, which);
}

const JSCFunctionListEntry metrics_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Graphics.TextMetrics", JS_PROP_CONFIGURABLE),
    measure_getter("width", measure_width),
    measure_getter("actualBoundingBoxLeft", measure_box_left),
    measure_getter("actualBoundingBoxRight", measure_box_right),
    measure_getter("actualBoundingBoxAscent", measure_box_ascent),
    measure_getter("actualBoundingBoxDescent", measure_box_descent),
    measure_getter("fontBoundingBoxAscent", measure_font_ascent),
    measure_getter("fontBoundingBoxDescent", measure_font_descent),
    measure_getter("emHeightAscent", measure_box_ascent),
    measure_getter("emHeightDescent", measure_box_descent),
    measure_getter("hangingBaseline", measure_baseline),
    measure_getter("alphabeticBaseline", measure_baseline),
    measure_getter("ideographicBaseline", measure_baseline),
};

// The text laid out unwrapped in the given style, as a child of the document; null without a
// view.
tool::handle<gool::text_layout> unwrapped_text(JSContext* ctx, tool::wchars text, html::style* text_style) {
  xcontext xc(ctx);
  html::view* v = xc.get_view();
  tool::handle<gool::text_layout> t = v ? v->create_text_layout(text) : nullptr;
  if (!t) return t;
  t->set_class_and_host(xc.get_document(), {});
  t->set_style(text_style);
  t->set_width(t->max_content_width());
  return t;
}

}  // namespace
}  // namespace text_metrics_parts

void text_metrics_class_register(JSContext* ctx, JSValueConst graphics_namespace) {
  register_resource_class(ctx, graphics_namespace, text_metrics_parts::metrics_class, text_metrics_parts::metrics_members,
                          text_metrics_parts::construct_metrics);
}

JSValue text_metrics_make(JSContext* ctx, tool::wchars text, html::style* text_style,
                          tool::function_ref<gool::rectf(gool::text_layout&)> place) {
  tool::handle<text_layout_metrics> m(new text_layout_metrics);
  m->layout = text_metrics_parts::unwrapped_text(ctx, text, text_style);
  if (m->layout) {
    gool::rectf box = place(*m->layout);
    html::view* v = xcontext(ctx).get_view();
    float pixels = float(v->get_resolution_provider().dips_to_pixels(1, 1).x);
    m->left = box.left * pixels, m->top = box.top * pixels;
    m->right = box.right * pixels, m->bottom = box.bottom * pixels;
  }
  return new_resource_object(ctx, text_metrics_parts::metrics_class, m.ptr());
}

text_layout_metrics* text_metrics_of(JSValueConst v) {
  return static_cast<text_layout_metrics*>(resource_of(v, text_metrics_parts::metrics_class));
}

}  // namespace qjs
