// Fuzzes the resolution of names that style sheets give to script classes and aspects: random
// text is looked up in a context whose globals include nested objects, lexical declarations, a
// throwing getter and a proxy. Only identifier paths may resolve, no text is ever run (the
// global "hit" stays 0), no error is left pending, and nothing crashes or leaks.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quickjs.h"
#include "xdomjs/runtime/dotted_name.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/style_name_resolver.h"

namespace {

constexpr const char* globals =
    "var hit = 0, a = { b: { c: 1 }, n: null }; let lex = { a }; class K { static s = a; }"
    "var p = new Proxy({}, { get(t, k) { return k === 'x' ? p : undefined; } });"
    "Object.defineProperty(globalThis, 'g', { get() { throw new Error('g'); } });";

JSContext* fuzz_context() {
  static JSContext* ctx = [] {
    JSContext* c = JS_NewContext(qjs::runtime::current().engine);
    JS_FreeValue(c, JS_Eval(c, globals, strlen(globals), "globals.js", JS_EVAL_TYPE_GLOBAL));
    return c;
  }();
  return ctx;
}

int32_t hits(JSContext* ctx) {
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue hit = JS_GetPropertyStr(ctx, global, "hit");
  int32_t n = -1;
  JS_ToInt32(ctx, &n, hit);
  JS_FreeValue(ctx, hit);
  JS_FreeValue(ctx, global);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JSContext* ctx = fuzz_context();
  tool::chars name(reinterpret_cast<const char*>(data), size);
  qjs::hvalue found = qjs::resolve_style_name(ctx, name);
  if (!found.is_empty() && !qjs::is_dotted_name(name)) __builtin_trap();
  JSValue pending = JS_GetException(ctx);
  if (!JS_IsNull(pending)) __builtin_trap();
  if (hits(ctx) != 0) __builtin_trap();
  return 0;
}
