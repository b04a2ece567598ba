// Global functions of the window and the document: the window is the global object itself,
// pixel ratios and scroll positions follow the view's resolution.
#include "xdomjs/runtime/global_functions.h"

#include "html/dom/document.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::global_function {
namespace {

constexpr double reference_dpi = 96.0;

double number_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  double d = 0;
  if (i < argc && JS_ToFloat64(ctx, &d, argv[i]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("number expected");
  }
  return d;
}

context& owner_of(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::error("no script context");
  return *c;
}

}  // namespace

JSValue global_object(JSContext* ctx, JSValueConst) { return JS_GetGlobalObject(ctx); }

JSValue document(JSContext* ctx, JSValueConst) { return document_to_js(ctx, xcontext(ctx).get_document()); }

// Without a view (a standalone script) the ratio is 1.
JSValue device_pixel_ratio(JSContext* ctx, JSValueConst) {
  html::view* v = xcontext(ctx).get_view();
  return JS_NewFloat64(ctx, v ? v->get_resolution().x / reference_dpi : 1.0);
}

// The factor per axis is the whole number of reference pixels per device pixel.
JSValue scroll_to(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  double x = number_arg(ctx, argc, argv, 0), y = number_arg(ctx, argc, argv, 1);
  xcontext xc(ctx);
  html::view* v = xc.get_view();
  html::document* d = xc.get_document();
  if (v && d) {
    gool::point dpi = v->get_resolution();
    int fx = int(dpi.x / reference_dpi), fy = int(dpi.y / reference_dpi);
    d->scroll_to_point(v, gool::point{int(x * fx), int(y * fy)});
  }
  return JS_TRUE;
}

JSValue load_script(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string url = js_to_string(ctx, arg_at(argc, argv, 0));
  return JS_NewBool(ctx, owner_of(ctx).load_script_file(url.to_slice()));
}

JSValue load_script_module(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string url = js_to_string(ctx, arg_at(argc, argv, 0));
  return owner_of(ctx).load_module_url(url.to_slice()).dup(ctx);
}

JSValue test(JSContext*, JSValueConst, int, JSValueConst*) { return JS_FALSE; }

}  // namespace qjs::global_function
