// Elements shown as popups of the view, at a point or attached to an anchor, and elements taken
// off the document's flow into a place or a window of their own, or landed again.
#include <cmath>

#include "html/dom/document.h"
#include "html/style/keyword_tables.h"
#include "html/view/mutation_scope.h"
#include "html/view/popup.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

// The point code a popup puts at its position when none is named: its top-left corner.
constexpr int32_t popup_default_point = 7;
// The placement word's high half that places the popup at a point.
constexpr int32_t popup_at_point = int32_t(0xFFFF0000u);

constexpr int32_t popup_word_unset = html::popup_placement::unset;

// An optional int argument: undefined, or a value that does not convert, is not set.
int32_t optional_int_arg(JSContext* ctx, JSValueConst v) {
  int32_t i = 0;
  if (JS_IsUndefined(v)) return popup_word_unset;
  if (JS_ToInt32(ctx, &i, v)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return popup_word_unset;
  }
  return i;
}

bool show_for(JSContext* ctx, html::element* popup, html::element* anchor, html::popup_placement& r) {
  html::view* v = xcontext(ctx).get_view();
  return v && v->show_popup(popup, anchor, r);
}

}  // namespace

namespace element_member {

JSValue popup_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t placement = optional_int_arg(ctx, arg_at(argc, argv, 2));
  int32_t y = js_to_int(ctx, arg_at(argc, argv, 1));
  int32_t x = js_to_int(ctx, arg_at(argc, argv, 0));
  html::element_handle e(element_this(ctx, self));
  html::popup_placement r;
  if (placement == popup_word_unset) placement = popup_default_point;
  r.code = popup_at_point | (placement & 0xFFFF);
  r.x = x;
  r.y = y;
  return JS_NewBool(ctx, show_for(ctx, e.ptr(), nullptr, r));
}

JSValue popup_for(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t popup_point = optional_int_arg(ctx, arg_at(argc, argv, 2));
  int32_t anchor_point = optional_int_arg(ctx, arg_at(argc, argv, 1));
  html::element_handle anchor(unwrap_element(ctx, arg_at(argc, argv, 0)));
  html::element_handle e(element_this(ctx, self));
  html::popup_placement r;
  if (anchor_point == popup_word_unset) anchor_point = 0x70001;
  if (popup_point == popup_word_unset) popup_point = 0;
  r.code = int32_t(uint32_t(anchor_point) | uint32_t(popup_point) << 16);
  return JS_NewBool(ctx, show_for(ctx, e.ptr(), anchor.ptr(), r));
}

}  // namespace element_member

namespace {

// A number option when it is given (not undefined).
bool given_number(xcontext& xc, JSValueConst options, const char* name, double& out) {
  hvalue v = xc.get_prop(options, name);
  if (v.is_empty()) return false;
  out = js_to_number(xc.engine_context(), v.get());
  return true;
}

// One animation word of the popup request from a keyword option; an unknown word leaves it.
void animation_word(xcontext& xc, JSValueConst options, const char* name,
                    bool (*parse)(int32_t&, tool::wchars), int32_t& word) {
  hvalue v = xc.get_prop(options, name);
  if (v.is_empty()) return;
  tool::ustring text = js_to_wstring(xc.engine_context(), v.get());
  int32_t code = 0;
  if (parse(code, text.to_slice())) word = code;
}

// An integer number is milliseconds; any other number, or a Duration, seconds.
int32_t popup_duration_ms(JSContext* ctx, JSValueConst v) {
  if (JS_IsUndefined(v)) return -1;
  if (JS_VALUE_GET_TAG(v) == JS_TAG_INT) return JS_VALUE_GET_INT(v);
  if (JS_IsNumber(v)) {
    double d = 0;
    JS_ToFloat64(ctx, &d, v);
    if (d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) return int32_t(d);
    return duration_milliseconds(d * 1000.0);
  }
  bool duration = JS_IsObject(v) && JS_GetClassID(v) == class_id_of(value_class::duration);
  return duration ? js_to_duration(ctx, v).milliseconds : 0;
}

void read_popup_options(JSContext* ctx, JSValueConst options, html::popup_placement& r) {
  xcontext xc(ctx);
  int32_t anchor_point = xc.int_option("anchorAt", options);
  int32_t popup_point = xc.int_option("popupAt", options);
  double x = 0, y = 0;
  bool has_x = given_number(xc, options, "x", x);
  if (has_x && given_number(xc, options, "y", y)) {
    html::view* v = xc.get_view();
    gool::point at = v ? v->get_resolution_provider().dips_to_pixels(x, y)
                       : gool::point{tool::truncate_to_int32(x), tool::truncate_to_int32(y)};
    r.x = at.x;
    r.y = at.y;
    r.code = popup_at_point | ((popup_point ? popup_point : popup_default_point) & 0xFFFF);
  } else {
    r.code = int32_t(uint32_t(anchor_point) | uint32_t(popup_point) << 16);
  }
  animation_word(xc, options, "animationType", html::parse_animation_type, r.animation_type);
  animation_word(xc, options, "animationHeading", html::parse_animation_heading, r.heading);
  animation_word(xc, options, "animationAxis", html::parse_animation_axis, r.axis);
  hvalue duration = hvalue::adopt(JS_GetPropertyStr(ctx, options, "animationDuration"));
  if (JS_IsException(duration.get())) throw exec_exception();
  r.duration = popup_duration_ms(ctx, duration.get());
}

// An object of an element class, holding its element or not.
bool is_popup_candidate(JSValueConst v) { return JS_IsObject(v) && is_element_class(JS_GetClassID(v)); }

// The element a virtual node builds for this element, adopted by the document while it is
// shown and owned by this element; null when nothing is built.
html::element_handle built_popup(JSContext* ctx, html::element* owner, JSValueConst vnode) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no document context");
  html::element_handle made;
  {
    html::mutation_scope scope(c->get_view(), owner);
    made = vnode_builder(*c, vnode, owner).build();
  }
  if (!made) return made;
  c->adopt_detached_element(made.ptr());
  made->set_owner_element(owner);
  return made;
}

}  // namespace

namespace element_member {

JSValue popup(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 1);
  JSValueConst what = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  html::element_handle shown;
  hvalue props;
  if (is_vnode(ctx, what)) {
    shown = built_popup(ctx, e.ptr(), what);
    if (!shown) return JS_NULL;
    if (!JS_IsObject(options)) {
      props = vnode_props(ctx, what);
      options = props.get();
    }
  } else if (is_popup_candidate(what)) {
    shown = unwrap_element(ctx, what);
  } else {
    throw om::type_error("expecting element to popup");
  }
  html::popup_placement r;
  if (JS_IsObject(options)) read_popup_options(ctx, options, r);
  show_for(ctx, shown.ptr(), e.ptr(), r);
  return element_to_js(ctx, shown.ptr());
}

}  // namespace element_member

namespace {

// The view pixels of the option point, read as relativeTo says.
gool::point take_off_point(JSContext* ctx, html::view& v, html::element* e, JSValueConst options, double x, double y) {
  tool::string relative = xcontext(ctx).utf8_option("relativeTo", options, tool::chars(""));
  auto pixels = [&] { return v.get_resolution_provider().dips_to_pixels(x, y); };
  auto plus = [](gool::point a, gool::point b) {
    return gool::point{tool::truncate_to_int32(double(a.x) + b.x), tool::truncate_to_int32(double(a.y) + b.y)};
  };
  tool::chars how = relative.to_slice();
  if (how == tool::chars("screen")) {
    gool::point origin = v.get_client_origin();
    return plus({tool::truncate_to_int32(x), tool::truncate_to_int32(y)}, {-origin.x, -origin.y});
  }
  if (how == tool::chars("document")) {
    html::document* d = e->get_owner_document();
    return d ? plus(pixels(), d->get_position_in_view(&v)) : pixels();
  }
  if (how == tool::chars("window")) return pixels();
  if (how == tool::chars("parent")) return plus(pixels(), e->parent()->get_position_in_view(&v));
  return {tool::truncate_to_int32(x), tool::truncate_to_int32(y)};
}

int take_off_mode(JSContext* ctx, JSValueConst options, bool positioned) {
  tool::string window = xcontext(ctx).utf8_option("window", options, tool::chars(""));
  tool::chars w = window.to_slice();
  if (w == tool::chars("attached")) return positioned ? 2 : 3;
  if (w == tool::chars("detached")) return 4;
  if (w == tool::chars("popup")) return 5;
  return 1;
}

}  // namespace

namespace element_member {

JSValue take_off(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  html::view* v = xcontext(ctx).get_view();
  if (!v) return JS_TRUE;
  // A detached element's parent is the fragment that keeps it: it has none in a document.
  html::element* parent = e->parent();
  if (!JS_IsObject(options) || !parent || parent->is_document_fragment()) {
    v->land_element(e.ptr());
    return JS_TRUE;
  }
  xcontext xc(ctx);
  double x = 0, y = 0, width = 0, height = 0;
  bool has_x = given_number(xc, options, "x", x), has_y = given_number(xc, options, "y", y);
  bool has_width = given_number(xc, options, "width", width), has_height = given_number(xc, options, "height", height);
  bool positioned = has_x && has_y, sized = has_width && has_height;
  gool::point at = positioned ? take_off_point(ctx, *v, e.ptr(), options, x, y) : gool::point{};
  gool::point extent = v->get_resolution_provider().dips_to_pixels(width, height);
  gool::size size{extent.x, extent.y};
  int mode = take_off_mode(ctx, options, positioned);
  int32_t alignment = xc.alignment_option(options, popup_default_point);
  v->take_off_element(e.ptr(), at, sized ? &size : nullptr, mode, alignment);
  return JS_TRUE;
}

}  // namespace element_member
}  // namespace qjs
