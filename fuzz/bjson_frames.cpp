// Fuzzes the reader of framed binary JSON messages: random bytes fed to a stream in pieces
// whose sizes the first byte picks, to a handler that keeps the values or throws, with object
// references kept or refused. Every feed
// delivers values, waits for more bytes or ends in a script error (a TypeError for a declared
// length over the limit); it never crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>

#include "quickjs.h"
#include "xdomjs/modules/bjson_stream.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"

namespace {

struct fuzz_context {
  JSRuntime* rt;
  JSContext* ctx;
  JSValue keep;
  JSValue refuse;
};

fuzz_context& fuzz_state() {
  static fuzz_context s = [] {
    fuzz_context f{};
    f.rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(f.rt, 64 << 20);
    f.ctx = JS_NewContext(f.rt);
    const char keep[] = "(v => { globalThis.last = v; String(v); })";
    const char refuse[] = "(v => { throw v; })";
    f.keep = JS_Eval(f.ctx, keep, sizeof keep - 1, "keep", JS_EVAL_TYPE_GLOBAL);
    f.refuse = JS_Eval(f.ctx, refuse, sizeof refuse - 1, "refuse", JS_EVAL_TYPE_GLOBAL);
    return f;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz_context& f = fuzz_state();
  size_t piece = size_t(data[0] & 0x3F) + 1;
  JSValueConst handler = (data[0] & 0x40) ? f.refuse : f.keep;
  // The high bit reads as the BJSON class does, refusing shared objects.
  qjs::bjson_stream stream((data[0] & 0x80) ? qjs::bjson_stream::references::refused : qjs::bjson_stream::references::kept);
  for (size_t at = 1; at < size; at += piece) {
    size_t n = at + piece <= size ? piece : size - at;
    try {
      stream.feed(f.ctx, tool::bytes(data + at, n), handler);
    } catch (const qjs::om::error&) {
    } catch (const qjs::exec_exception&) {
      JS_FreeValue(f.ctx, JS_GetException(f.ctx));
    }
  }
  JSValue global = JS_GetGlobalObject(f.ctx);
  JS_SetPropertyStr(f.ctx, global, "last", JS_UNDEFINED);
  JS_FreeValue(f.ctx, global);
  JS_RunGC(f.rt);
  return 0;
}
