// The Element members that read and move an element's scroll position, in units of 1/96 inch:
// set at once by the scroll accessors, requested of the element (which may wait for the view's
// pending layout, and animate) by "scrollTo" and "scrollBy", and brought into view by the view.
#include "html/dom/element.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/value_classes.h"

namespace qjs::element_member {

namespace {

// The position set at once, on one axis (0 x, 1 y) or both (2), and the element's area repainted.
void scroll_now(html::element* e, int axis, gool::pointf to) {
  html::view* v = e->get_document_view();
  html::ensure_element_layout(e, v);
  gool::point px = html::element::dips_to_script_pixels(v, to);
  if (axis != 1) e->scroll_x_to(v, px.x, false);
  if (axis != 0) e->scroll_y_to(v, px.y, false);
  if (v) v->refresh_element_area(e, e->border_box(v));
}

// The mode an options object's "behavior" asks for: smooth animates, other text scrolls at once,
// none leaves it to the element's style.
int behavior_mode(xcontext& c, JSValueConst options) {
  tool::string behavior = c.utf8_option("behavior", options, tool::chars());
  if (behavior.is_empty()) return html::view::scroll_from_style;
  return behavior == "smooth" ? html::view::scroll_animated : html::view::scroll_instant;
}

// Where "scrollTo" and "scrollBy" go, read from their arguments, the last first (a second argument
// is always a number): two numbers (missing y: 0), or an options object whose "position" gives
// both axes, else "left" and "top" each the one of its axis; an axis the options leave out is
// not set.
struct scroll_target {
  gool::pointf at;
  bool has_x = true, has_y = true;
  int mode;

  // The axes left out take the point's.
  gool::pointf or_else(gool::pointf p) const { return {has_x ? at.x : p.x, has_y ? at.y : p.y}; }
};

scroll_target scroll_arguments(JSContext* ctx, int argc, JSValueConst* argv, bool takes_position, int numbers_mode) {
  float y = argc > 1 ? float(js_to_number(ctx, argv[1])) : 0;
  JSValueConst first = arg_at(argc, argv, 0);
  if (!JS_IsObject(first)) return {{float(js_to_number(ctx, first)), y}, true, true, numbers_mode};
  xcontext c(ctx);
  scroll_target t{{}, false, false, behavior_mode(c, first)};
  if (takes_position)
    if (hvalue position = c.get_prop(first, "position"); !position.is_empty()) {
      t.at = js_to_point(ctx, position.get());
      t.has_x = t.has_y = true;
      return t;
    }
  if (hvalue top = c.get_prop(first, "top"); !top.is_empty()) {
    t.at.y = float(js_to_number(ctx, top.get()));
    t.has_y = true;
  }
  if (hvalue left = c.get_prop(first, "left"); !left.is_empty()) {
    t.at.x = float(js_to_number(ctx, left.get()));
    t.has_x = true;
  }
  return t;
}

}  // namespace

JSValue scroll_position_get(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return new_point_object(ctx, e->scroll_position_in_dips(e->get_document_view()));
}

JSValue scroll_left_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  float x = float(js_to_number(ctx, val));
  scroll_now(element_this(ctx, self), 0, {x, 0});
  return JS_UNDEFINED;
}

JSValue scroll_top_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  float y = float(js_to_number(ctx, val));
  scroll_now(element_this(ctx, self), 1, {0, y});
  return JS_UNDEFINED;
}

JSValue scroll_position_set(JSContext* ctx, JSValueConst self, JSValueConst val) {
  gool::pointf to = js_to_point(ctx, val);
  scroll_now(element_this(ctx, self), 2, to);
  return JS_UNDEFINED;
}

// The answer is whether the position read back still differs from the target: true while an
// animated scroll is on its way, or when the range kept the position short of it.
JSValue scroll_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  scroll_target t = scroll_arguments(ctx, argc, argv, true, html::view::scroll_instant);
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  gool::pointf to = t.or_else(e->scroll_position_in_dips(v));
  e->request_scroll_to(v, html::element::dips_to_script_pixels(v, to), t.mode, false);
  return JS_NewBool(ctx, e->scroll_position_in_dips(v) != to);
}

JSValue scroll_by(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  scroll_target t = scroll_arguments(ctx, argc, argv, false, html::view::scroll_from_style);
  html::element_handle e(element_this(ctx, self));
  html::view* v = e->get_document_view();
  html::ensure_element_layout(e.ptr(), v);
  gool::point by = html::element::dips_to_script_pixels(v, t.or_else({0, 0}));
  gool::point from = e->get_scroll_position(v);
  gool::point to{tool::truncate_to_int32(double(from.x) + by.x), tool::truncate_to_int32(double(from.y) + by.y)};
  e->request_scroll_to(v, to, t.mode, false);
  return JS_NewBool(ctx, e->get_scroll_position(v) != to);
}

JSValue scroll_into_view(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst arg = arg_at(argc, argv, 0);
  bool align_to_top = false;
  int mode = html::view::scroll_instant;
  if (JS_IsBool(arg)) {
    align_to_top = JS_ToBool(ctx, arg) > 0;
  } else if (JS_IsObject(arg)) {
    xcontext c(ctx);
    align_to_top = c.utf8_option("block", arg, tool::chars()) == "start";
    if (behavior_mode(c, arg) == html::view::scroll_animated) mode = html::view::scroll_animated;
  }
  html::element* e = element_this(ctx, self);
  html::view* v = e->get_document_view();
  return JS_NewBool(ctx, v && v->request_scroll_into_view(e, align_to_top, mode));
}

}  // namespace qjs::element_member
