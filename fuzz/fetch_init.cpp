// Fuzzes the reading of fetch's init object: the input's first byte picks the body's kind and
// the rest is JSON for the init (its "method", "headers", "cache" and "body" any JSON values,
// the body replaced by a buffer, a typed array's view or the text when the pick says so). The
// request is then made ready to send and its header lines composed, as a loader does. Each
// input gives a request or one of the argument TypeErrors; hostile header names and values
// are refused when composed, never sent; nothing crashes or leaks.
#include <cstdint>
#include <cstdlib>

#include "html/markup/request.h"
#include "quickjs.h"
#include "xdomjs/modules/request_args.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"

namespace {

JSContext* init_context() {
  static JSContext* ctx = [] {
    JSRuntime* rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(rt, 64 << 20);
    JSContext* made = JS_NewContext(rt);
    qjs::register_request_class(made);
    return made;
  }();
  return ctx;
}

// The body as the pick makes it from the init's own JSON text.
void replace_body(JSContext* ctx, JSValueConst init, uint8_t pick, const char* text, size_t length) {
  JSValue body = JS_UNDEFINED;
  switch (pick % 4) {
    case 1: body = JS_NewArrayBufferCopy(ctx, reinterpret_cast<const uint8_t*>(text), length); break;
    case 2: {
      const char source[] = "(t => new Uint8Array([...t].map(c => c.charCodeAt(0))).subarray(1, -1))";
      JSValue make = JS_Eval(ctx, source, sizeof source - 1, "view", JS_EVAL_TYPE_GLOBAL);
      JSValue argument = JS_NewStringLen(ctx, text, length);
      body = JS_Call(ctx, make, JS_UNDEFINED, 1, &argument);
      JS_FreeValue(ctx, argument);
      JS_FreeValue(ctx, make);
      break;
    }
    case 3: body = JS_NewStringLen(ctx, text, length); break;
    default: return;
  }
  if (JS_IsException(body)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return;
  }
  JS_SetPropertyStr(ctx, init, "body", body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  JSContext* ctx = init_context();
  tool::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  JSValue init = JS_ParseJSON(ctx, text.c_str(), text.length(), "init");
  if (JS_IsException(init)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 0;
  }
  if (JS_IsObject(init)) replace_body(ctx, init, data[0], text.c_str(), text.length());
  JSValue url = JS_NewString(ctx, "http://fuzz/");
  try {
    tool::handle<html::request> r = qjs::read_request_args(ctx, JS_UNDEFINED, url, init);
    for (char c : r->method)
      if (c >= 'a' && c <= 'z') std::abort();
    r->prepare_for_send();
    tool::string lines;
    r->compose_headers(lines);
    if (lines.to_slice().index_of('\0') >= 0) std::abort();
  } catch (const qjs::om::error&) {
  } catch (const qjs::exec_exception&) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  }
  JS_FreeValue(ctx, url);
  JS_FreeValue(ctx, init);
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
