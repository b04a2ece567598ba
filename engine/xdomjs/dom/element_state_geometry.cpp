// The state object's layout and geometry questions: its boxes, layout kind, intrinsic sizes,
// point mapping, unit conversion, visibility, clipping by its containers and put-off measuring.
#include <cmath>

#include "html/css/length.h"
#include "html/css/pixels.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"
#include "html/style/style_markers.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_boxes.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/element_state_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Device pixels per 1/96 inch along each axis, from the view's resolution.
struct dip_scale {
  explicit dip_scale(html::view* v) {
    gool::point dpi = html::pixels::provider_of(v).get_resolution();
    x = dpi.x > 0 ? 96.0 / dpi.x : 1.0;
    y = dpi.y > 0 ? 96.0 / dpi.y : 1.0;
  }
  double x, y;
};

gool::rect rect_in_dips(const gool::rect& r, const dip_scale& s) {
  return {int(r.left * s.x), int(r.top * s.y), int(r.right * s.x), int(r.bottom * s.y)};
}

int32_t measured_or_zero(int32_t size) { return size == html::layout_data::unset ? 0 : size; }

// The distances from A to the second box B on each side, as integers.
JSValue edge_distances(JSContext* ctx, tool::chars part, gool::rect a, gool::rect b) {
  tool::array<int32_t> sides = {b.left - a.left, b.top - a.top, a.right - b.right, a.bottom - b.bottom};
  const char* names[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i)
    if (part == tool::chars(names[i])) return JS_NewInt32(ctx, sides[size_t(i)]);
  return xcontext(ctx).int_array_to_js(sides);
}

// mapWindowToLocal and mapLocalToWindow: a point in DIPs through device pixels and back.
template <gool::point (html::element::*map)(html::view*, gool::point)>
JSValue map_point(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  double y = js_to_number(ctx, arg_at(argc, argv, 1));
  double x = js_to_number(ctx, arg_at(argc, argv, 0));
  html::element* e = unwrap_element(ctx, self);
  if (!e) return JS_NewArray(ctx);
  html::element_handle hold(e);
  html::view* v = xcontext(ctx).get_view();
  gool::resolution_provider& rp = html::pixels::provider_of(v);
  gool::pointf mapped = rp.pixels_to_dips((e->*map)(v, rp.dips_to_pixels(float(x), float(y))));
  float items[] = {mapped.x, mapped.y};
  return float_array_to_js(ctx, tool::slice<float>(items, 2));
}

bool is_visible_to_popup(html::view* v, html::element* e) {
  for (; e; e = e->get_layout_parent()) {
    if (!e->is_visible(v)) return false;
    if (e->has_state(html::state::popup)) return true;
  }
  return true;
}

bool clips_overflow(const html::style* s) {
  return (html::int_is_set(s->overflow_x) && s->overflow_x > 0) || (html::int_is_set(s->overflow_y) && s->overflow_y > 0);
}

}  // namespace

namespace state_member {

JSValue flow(JSContext* ctx, JSValueConst self) {
  static const char* const names[] = {"default",   "vertical", "horizontal", "horizontal-wrap", "vertical-wrap",
                                      "grid",      "",         "table",      "table-fixed",     "stack",
                                      "text",      "table-row", "table-body", "columns",        "null",
                                      "image",     "svg",      "svg-child"};
  html::element_handle e(element_this(ctx, self));
  int kind = e->ensure_layout(xcontext(ctx).get_view());
  return JS_NewString(ctx, kind >= 0 && size_t(kind) < std::size(names) ? names[kind] : "");
}

// box(part, kind, relTo, asPpx): the default unit is device pixels for "window" and "screen",
// DIPs otherwise; a second box named as relTo gives the distances to it, in DIPs unless asPpx.
JSValue box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst as_ppx = arg_at(argc, argv, 3);
  int device_pixels = JS_IsUndefined(as_ppx) ? -1 : JS_ToBool(ctx, as_ppx) > 0;
  JSValueConst reference = arg_at(argc, argv, 2);
  tool::string kind = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  tool::string part = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  html::element_handle e(element_this(ctx, self));
  xcontext x(ctx);
  html::view* v = x.get_view();
  html::ensure_element_layout(e.ptr(), v);
  if (part == "intrinsics") {
    const html::layout_data* d = e->has_layout_data() ? e->layout.ptr() : nullptr;
    tool::array<int32_t> sizes = {0, 0, 0, 0};
    if (d)
      sizes = {measured_or_zero(d->min_content_width), measured_or_zero(d->min_content_height),
               measured_or_zero(d->max_content_width), measured_or_zero(d->max_content_height)};
    return x.int_array_to_js(sizes);
  }
  placed_box placed = place_box(ctx, v, e.ptr(), kind.to_slice(), reference);
  if (placed.reference == box_reference::edge) {
    if (device_pixels > 0) return edge_distances(ctx, part.to_slice(), placed.box, placed.edge);
    dip_scale s(v);
    return edge_distances(ctx, part.to_slice(), rect_in_dips(placed.box, s), rect_in_dips(placed.edge, s));
  }
  if (device_pixels < 0)
    device_pixels = placed.reference == box_reference::window || placed.reference == box_reference::screen;
  return x.rect_to_js(html::pixels::provider_of(v), part.to_slice(), placed.box, device_pixels);
}

JSValue map_window_to_local(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return map_point<&html::element::view_to_element_point>(ctx, self, argc, argv);
}

JSValue map_local_to_window(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return map_point<&html::element::element_to_view_point>(ctx, self, argc, argv);
}

JSValue content_widths(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  dip_scale s(v);
  float items[] = {float(e->get_min_content_width(v) * s.x), float(e->get_max_content_width(v) * s.x)};
  return float_array_to_js(ctx, tool::slice<float>(items, 2));
}

// The min-content height at the width given (a number, in DIPs), the element laid out again at
// its own width after; at the current width without a number.
JSValue content_height(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst width = arg_at(argc, argv, 0);
  bool given = JS_IsNumber(width);
  double dips = 0;
  if (given) JS_ToFloat64(ctx, &dips, width);
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  int height;
  if (given) {
    int saved = e->get_size().width;
    int pixels = html::pixels::provider_of(v).dips_to_pixels(dips, 0).x;
    e->layout_width(v, pixels);
    height = e->get_min_content_height(v);
    e->layout_width(v, saved);
  } else {
    height = e->get_min_content_height(v);
  }
  return number_to_js(height * dip_scale(v).x);
}

// A CSS length in DIPs of the element, percentages of its inner size; undefined for text that
// is no length.
JSValue pixels_in(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring axis = argc > 1 ? js_to_wstring(ctx, argv[1]) : tool::ustring();
  tool::ustring text = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  html::element_handle e(element_this(ctx, self));
  html::length l;
  l.parse(text.to_slice(), html::length::mode_dip);
  if (l.is_undefined()) return JS_UNDEFINED;
  html::dips d(xcontext(ctx).get_view(), e.ptr());
  d.value = l;
  gool::size inner = e->get_size();
  d.reference_width = inner.width;
  d.reference_height = inner.height;
  return number_to_js(axis == u"horizontal" ? d.width() : d.height());
}

// Device pixels in DIPs: along the horizontal axis for "horizontal", else the vertical one.
JSValue dips_in(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string axis = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  int32_t pixels = js_to_int(ctx, arg_at(argc, argv, 0));
  element_this(ctx, self);
  dip_scale s(xcontext(ctx).get_view());
  return number_to_js(pixels * (axis == "horizontal" ? s.x : s.y));
}

JSValue visible(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return JS_NewBool(ctx, is_visible_to_popup(xcontext(ctx).get_view(), e));
}

JSValue hidden(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return JS_NewBool(ctx, !is_visible_to_popup(xcontext(ctx).get_view(), e));
}

// Which sides of the border box the clipping containers cut: 1 left, 2 top, 4 right, 8 bottom;
// 15 when nothing is left.
JSValue occluded(JSContext* ctx, JSValueConst self) {
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  html::ensure_element_layout(e.ptr(), v);
  constexpr int in_view = 4;
  gool::rect r = e->border_box(v, in_view), c = r;
  for (html::element* block = e->get_containing_block(v); block; block = block->get_containing_block(v))
    if (clips_overflow(block->get_style(v))) c = c.intersection(block->border_box(v, in_view));
  if (c == r) return JS_NewInt32(ctx, 0);
  if (c.is_empty()) return JS_NewInt32(ctx, 15);
  return JS_NewInt32(ctx, (c.left != r.left ? 1 : 0) | (c.top != r.top ? 2 : 0) | (c.right != r.right ? 4 : 0) |
                              (c.bottom != r.bottom ? 8 : 0));
}

JSValue request_delayed_measure(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool flag = argc > 0 && JS_ToBool(ctx, argv[0]) > 0;
  html::element_handle e(element_this(ctx, self));
  return JS_NewBool(ctx, e->update_or_defer(xcontext(ctx).get_view(), flag));
}

}  // namespace state_member
}  // namespace qjs
