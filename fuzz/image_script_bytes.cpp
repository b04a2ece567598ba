// Fuzzes Image.fromBytes with the input as the buffer, then works on whatever image it gives:
// its getters, colorAt at its corners and outside, a crop and the raw and PNG bytes. Each input
// gives an image or null; nothing crashes, hangs or reads outside a pixel store.
#include <cstdint>
#include <cstdlib>

#include "platform/windows/application.h"
#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/values/graphics_class.h"

namespace {

const char image_bytes_work[] = R"js((b => {
  const i = Graphics.Image.fromBytes(b);
  if (!i) return 0;
  const w = i.width, h = i.height;
  [i.colorAt(0, 0), i.colorAt(w - 1, h - 1), i.colorAt(w, 0), i.colorAt(-1, h), String(i.packaging), i.size.width];
  try {
    const c = i.crop(1, 1, w, h);
    if (c) c.colorAt(0, 0);
  } catch (e) {
    if (String(e) != 'TypeError: not a bitmap') throw e;
  }
  if (w * h <= 65536) { i.toBytes('raw'); i.toBytes('png'); }
  return w;
}))js";

JSContext* image_bytes_context(JSValue& work) {
  static JSValue made_work;
  static JSContext* ctx = [] {
    JSRuntime* rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(rt, 256 << 20);
    JSContext* made = JS_NewContext(rt);
    qjs::register_graphics(made);
    made_work = JS_Eval(made, image_bytes_work, sizeof image_bytes_work - 1, "work", JS_EVAL_TYPE_GLOBAL);
    return made;
  }();
  work = made_work;
  return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!mswin::application::instance()) return 0;
  JSValue work;
  JSContext* ctx = image_bytes_context(work);
  JSValue buffer = JS_NewArrayBufferCopy(ctx, size ? data : reinterpret_cast<const uint8_t*>(""), size);
  JSValue result = JS_Call(ctx, work, JS_UNDEFINED, 1, &buffer);
  // The work throws only what a vector image's crop throws: anything else is a fault.
  if (JS_IsException(result)) abort();
  JS_FreeValue(ctx, result);
  JS_FreeValue(ctx, buffer);
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
