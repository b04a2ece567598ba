// Fuzzes Graphics.Path's constructor with random SVG path data, then asks the path made for its
// bounds, hit tests and a combination with itself. Data is parsed or refused with the type
// error "wrong path initialization format"; nothing crashes, hangs or grows without bound.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/windows/application.h"
#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/graphics_class.h"

namespace {

const char* const path_constructor_probe =
    "(function (p) {"
    "  const b = p.bounds();"
    "  p.isPointInside((b[0] + b[2]) / 2, (b[1] + b[3]) / 2);"
    "  p.isPointOnStroke(3, b[0], b[1]);"
    "  p.fillEvenOdd = true;"
    "  const c = p.combine('xor', p);"
    "  if (c) c.bounds();"
    "  return p.box;"
    "})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!mswin::application::instance()) return 0;
  static JSContext* ctx = [] {
    JSContext* c = JS_NewContext(qjs::runtime::current().engine);
    qjs::register_graphics(c);
    return c;
  }();
  static JSValue probe = JS_Eval(ctx, path_constructor_probe, strlen(path_constructor_probe), "probe.js", JS_EVAL_TYPE_GLOBAL);
  tool::ustring text = tool::ustring::construct_utf8(tool::bytes(data, size));
  qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
  qjs::hvalue ctor = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Path2D"));
  qjs::hvalue arg = qjs::hvalue::adopt(qjs::wstring_to_js(ctx, text.to_slice()));
  JSValue argv[] = {arg.get()};
  qjs::hvalue path = qjs::hvalue::adopt(JS_CallConstructor(ctx, ctor.get(), 1, argv));
  if (JS_IsException(path.get())) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 0;
  }
  JSValue call_argv[] = {path.get()};
  JSValue r = JS_Call(ctx, probe, JS_UNDEFINED, 1, call_argv);
  if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeValue(ctx, r);
  return 0;
}
