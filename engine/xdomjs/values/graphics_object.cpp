// The Graphics2D object frame: one class id per process, the opaque word a counted reference
// to the script graphics object.
#include "xdomjs/values/graphics_object.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "tool/text/ascii.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/values/graphics_members.h"

namespace qjs {

// Ties script objects to native graphics objects: wrapping stores a counted pointer in the
// object's opaque slot, and graphics_of reads it back before a member works on it. Both sides use
// one class id, allocated on first use by a static local that is initialised once, so they cannot
// disagree on it. Painter calls give the script a new wrapper as its only argument and turn a
// pending script exception into a C++ throw.
JSClassID graphics_class_id() {
  static JSClassID id = [] {
    JSClassID fresh = 0;
    JS_NewClassID(&fresh);
    return fresh;
  }();
  return id;
}

xgraphics& graphics_of(JSContext*, JSValueConst self) {
  auto* xg = static_cast<xgraphics*>(JS_GetOpaque(self, graphics_class_id()));
  if (!xg) throw om::type_error("Graphics2D expected");
  return *xg;
}

JSValue wrap_graphics(JSContext* ctx, xgraphics* xg) {
  if (!xg) return JS_NULL;
  JSValue obj = JS_NewObjectClass(ctx, int(graphics_class_id()));
  if (JS_IsException(obj)) return obj;
  // Counted only once the object exists, so a failed creation leaves the reference count as it
  // was.
  xg->add_ref();
  JS_SetOpaque(obj, xg);
  return obj;
}

float float_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc ? float(js_to_number(ctx, argv[i])) : 0.0f;
}

bool call_painter_function(JSContext* ctx, JSValueConst fn, JSValueConst self, xgraphics* xg) {
  hvalue arg = hvalue::adopt(wrap_graphics(ctx, xg));
  if (JS_IsException(arg.get())) throw exec_exception();
  JSValueConst args[] = {arg.get()};
  hvalue r = hvalue::adopt(JS_Call(ctx, fn, self, 1, args));
  if (JS_IsException(r.get())) throw exec_exception();
  return JS_ToBool(ctx, r.get()) > 0;
}

float attribute_as_float(const html::element& e, uint32_t attribute_id) {
  tool::ustring text;
  if (!e.attributes.try_get(attribute_id, text)) return std::numeric_limits<float>::infinity();
  // The leading run that can belong to a number, as ASCII for strtod.
  std::string ascii;
  for (char16_t c : text) {
    // Stops at the first character no decimal number can hold: "12.5px" keeps "12.5", and "2em"
    // keeps "2e", from which strtod still reads 2.
    if (c >= 0x80 || !(tool::ascii::is_digit(c) || tool::ascii::is_space(c) || c == '+' || c == '-' || c == '.' ||
                       c == 'e' || c == 'E'))
      break;
    ascii.push_back(char(c));
  }
  char* end = nullptr;
  double v = std::strtod(ascii.c_str(), &end);
  // strtod leaves end at the start when it converted nothing, as for "+-", which tells that case
  // from a real 0.
  if (end == ascii.c_str()) return std::numeric_limits<float>::infinity();
  return float(v);
}

JSValue graphics_members::get_canvas(JSContext* ctx, JSValueConst self) {
  return binding_call(ctx, [&] {
    html::element* e = graphics_of(ctx, self).element.ptr();
    return e ? element_to_js(ctx, e) : JS_NULL;
  });
}

}  // namespace qjs
