// Fuzzes the text forms of the angle, duration, length and colour coercions: the first byte
// picks the coercion, the rest is the text. Whatever the text, a coercion answers a value
// (never an error: text is always accepted), the value prints through its class, and a
// duration's printed text reads back as the same number of milliseconds, never negative.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "script_runtime.h"
#include "xdomjs/values/angle_class.h"
#include "xdomjs/values/duration_class.h"
#include "xdomjs/values/graphics_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/length_class.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"

namespace {

JSContext* value_context() {
  static JSContext* ctx = [] {
    JSContext* c = JS_NewContext(fuzz_script_runtime());
    qjs::register_graphics(c);
    qjs::register_length_class(c);
    qjs::register_angle_class(c);
    qjs::register_duration_class(c);
    return c;
  }();
  return ctx;
}

// The object's text through its class's toString; the text must be a string.
void print(JSContext* ctx, JSValue obj) {
  qjs::hvalue held = qjs::hvalue::adopt(obj);
  if (JS_IsException(held.get())) return JS_FreeValue(ctx, JS_GetException(ctx));
  qjs::hvalue text = qjs::hvalue::adopt(JS_ToString(ctx, held.get()));
  if (!JS_IsString(text.get())) abort();
}

void duration_reads_back(JSContext* ctx, qjs::duration_value d) {
  if (d.milliseconds < 0) abort();
  qjs::hvalue obj = qjs::hvalue::adopt(qjs::new_duration_object(ctx, d));
  qjs::hvalue text = qjs::hvalue::adopt(JS_ToString(ctx, obj.get()));
  qjs::duration_value again = qjs::js_to_duration(ctx, text.get());
  if (again.milliseconds != d.milliseconds || again.unit != d.unit) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  JSContext* ctx = value_context();
  qjs::hvalue text = qjs::hvalue::adopt(JS_NewStringLen(ctx, reinterpret_cast<const char*>(data + 1), size - 1));
  if (JS_IsException(text.get())) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 0;
  }
  try {
    switch (data[0] % 4) {
      case 0: print(ctx, qjs::new_angle_object(ctx, qjs::js_to_angle(ctx, text.get()))); break;
      case 1: duration_reads_back(ctx, qjs::js_to_duration(ctx, text.get())); break;
      case 2: print(ctx, qjs::new_length_object(ctx, qjs::js_to_length(ctx, text.get()))); break;
      default: print(ctx, qjs::new_color_object(ctx, gool::packed_from_argb(qjs::js_to_color(ctx, text.get())))); break;
    }
  } catch (const qjs::om::error&) {
    abort();  // text is never refused
  }
  return 0;
}
