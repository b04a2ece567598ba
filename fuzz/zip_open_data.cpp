// Fuzzes Zip.openData: random and mutated archives opened in a script context and every item
// read through the script members. Each gives a Zip (with the items read before any damage)
// or "not a zip"; nothing crashes, and unpacking stays within the largest response.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "api/engine_options.h"
#include "quickjs.h"
#include "xdomjs/modules/zip_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool bounded = engine_api::store_engine_option(engine_api::option::largest_response, 1);
  (void)bounded;
  static JSContext* ctx = [] {
    JSContext* c = JS_NewContext(qjs::runtime::current().engine);
    qjs::register_zip(c);
    return c;
  }();
  static JSValue read_all = [] {
    const char source[] =
        "(z => { let n = 0; for (let k = 0; k < z.length; ++k) { const i = z.item(k);"
        " n += i.data.byteLength + i.path.length + (i.isDir ? 1 : 0) + i.attributes;"
        // A name that is not UTF-8 does not come back to its bytes, and is not found by it.
        " try { n += z.item(i.path).data.byteLength; } catch (e) { if (!(e instanceof RangeError)) throw e; } }"
        " return n; })";
    return JS_Eval(ctx, source, sizeof source - 1, "read.js", JS_EVAL_TYPE_GLOBAL);
  }();
  JSValue args[] = {JS_NewArrayBufferCopy(ctx, data, size)};
  JSValue zip = qjs::guarded<qjs::zip_open_data>(ctx, JS_UNDEFINED, 1, args);
  if (JS_IsException(zip)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  } else {
    JSValue n = JS_Call(ctx, read_all, JS_UNDEFINED, 1, &zip);
    if (JS_IsException(n)) __builtin_trap();
    JS_FreeValue(ctx, n);
  }
  JS_FreeValue(ctx, zip);
  JS_FreeValue(ctx, args[0]);
  return 0;
}
