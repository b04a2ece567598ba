// The Element members that reach a drawing behavior, the element's first: the canvas size,
// its drawing context and one painter call against its surface. Elements without one answer
// with their own size, null and false.
#include "html/behaviors/ctl.h"
#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {

// Asks the first behavior in the element's list and no later one, then falls back when it is
// missing or declines. Sizes, context and painting all follow this path. For painting, the script
// function is wrapped in a callback that the behavior calls with its graphics object, so the
// painter runs inside canvas_update.
JSValue canvas_size_get(JSContext* ctx, JSValueConst self, int vertical) {
  html::element* e = element_this(ctx, self);
  float side = 0;
  html::ctl* b = e->behaviors.ptr();
  if (b && (vertical ? b->get_canvas_height(side) : b->get_canvas_width(side))) return number_to_js(side);
  gool::size own = e->get_size();
  gool::pointf pixels{float(own.width), float(own.height)};
  html::view* v = e->get_document_view();
  // Without a view there is no resolution to convert by, so the pixel size is answered unchanged.
  gool::pointf dips = v ? v->get_resolution_provider().pixels_to_dips_f(pixels) : pixels;
  return number_to_js(vertical ? dips.y : dips.x);
}

JSValue canvas_size_set(JSContext* ctx, JSValueConst self, JSValueConst val, int vertical) {
  float side = float(js_to_number(ctx, val));
  html::element* e = element_this(ctx, self);
  html::ctl* b = e->behaviors.ptr();
  bool taken = b && (vertical ? b->set_canvas_height(side) : b->set_canvas_width(side));
  return JS_NewBool(ctx, taken);
}

JSValue get_context(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string kind = js_to_string(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  JSValue out = JS_NULL;
  if (html::ctl* b = e->behaviors.ptr(); b && b->get_context(kind.to_slice(), e, &out)) return out;
  // A refusal answers a fresh null, ignoring whatever the behavior may have left in out.
  return JS_NULL;
}

JSValue canvas_update(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst painter = arg_at(argc, argv, 0);
  if (!JS_IsFunction(ctx, painter)) throw om::type_error("function expected");
  html::element_handle e(element_this(ctx, self));
  // A handle, not a bare pointer: the painter is script and may change the element's behaviors
  // while this one is still drawing.
  tool::handle<html::ctl> b = e->behaviors;
  if (!b) return JS_FALSE;
  hvalue element_object = hvalue::adopt(element_to_js(ctx, e.ptr()));
  // The surface comes from the document's context, of the caller's runtime.
  auto call = [&](JSContext*, const JSValue& graphics) {
    JSValueConst args[] = {graphics};
    hvalue r = hvalue::adopt(JS_Call(ctx, painter, element_object.get(), 1, args));
    if (!JS_IsException(r.get())) return JS_ToBool(ctx, r.get()) > 0;
    // The painter's exception is reported here and becomes false, so it does not travel on to the
    // script that asked for the update.
    xcontext(ctx).report_exception();
    return false;
  };
  return JS_NewBool(ctx, b->canvas_update(e->get_document_view(), e.ptr(), call));
}

}  // namespace qjs::element_member
