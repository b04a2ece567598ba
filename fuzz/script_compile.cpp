// Fuzzes the patched script parser: random text compiled (never run) as a global script, a
// module and a script starting at a later line, under a memory limit and the thread's stack
// limit. Compiling either succeeds or leaves a SyntaxError (or an out-of-memory or stack
// overflow error) pending; it never crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script_runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  JSRuntime* rt = fuzz_script_runtime();
  // The first byte picks the kind of evaluation; the rest is the source text.
  const int kinds[] = {JS_EVAL_TYPE_GLOBAL, JS_EVAL_TYPE_MODULE, JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_STRICT};
  int flags = kinds[data[0] % 3] | JS_EVAL_FLAG_COMPILE_ONLY;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  JSContext* ctx = JS_NewContext(rt);
  JSValue compiled = JS_EvalAt(ctx, text.c_str(), text.size(), "fuzz.js", 1 + data[0] / 3, flags);
  if (JS_IsException(compiled)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  } else {
    JS_FreeValue(ctx, compiled);
  }
  JS_FreeContext(ctx);
  JS_RunGC(rt);
  return 0;
}
