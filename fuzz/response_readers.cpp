// Fuzzes a Response's readers over what a peer sends: the input is a charset pick, a raw header
// block up to its empty line and the body. The headers go to "headers", the body through
// "json", "text" in the picked charset and "arrayBuffer", from a buffer whose block has no room
// after its bytes. Every reader gives a value or the parser's SyntaxError; none crashes or
// leaks, and the data keeps its length.
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "html/markup/request.h"
#include "html/net/raw_headers.h"
#include "quickjs.h"
#include "xdomjs/modules/request_args.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"

namespace {

JSContext* reader_context() {
  static JSContext* ctx = [] {
    JSRuntime* rt = qjs::runtime::current().engine;
    JS_SetMemoryLimit(rt, 64 << 20);
    return JS_NewContext(rt);
  }();
  return ctx;
}

const char* const charsets[] = {"", "utf-8", "windows-1251", "koi8-r", "iso-8859-1", "shift_jis", "gb18030", "utf-16le",
                                "euc-kr", "big5", "no-such-charset", "system"};

void drop(JSContext* ctx, JSValue v) {
  if (JS_IsException(v)) JS_FreeValue(ctx, JS_GetException(ctx));
  JS_FreeValue(ctx, v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  JSContext* ctx = reader_context();
  tool::chars rest(reinterpret_cast<const char*>(data + 1), size - 1);
  int64_t end = rest.index_of(tool::chars("\r\n\r\n"));
  tool::chars head = end < 0 ? tool::chars() : rest.head(size_t(end));
  tool::chars body = end < 0 ? rest : rest.sub(size_t(end) + 4);
  tool::handle<html::request> r(new html::request("http://fuzz/a.json", html::request::raw_data));
  http::split_raw_headers(head, r->response_headers);
  r->charset = charsets[data[0] % std::size(charsets)];
  r->data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(body.start), body.length));
  try {
    drop(ctx, qjs::headers_to_object(ctx, r->response_headers));
  } catch (const qjs::exec_exception&) {
    JS_FreeValue(ctx, JS_GetException(ctx));
  }
  drop(ctx, qjs::response_json(ctx, *r));
  drop(ctx, qjs::response_text(ctx, *r));
  drop(ctx, qjs::response_array_buffer(ctx, *r));
  if (r->data.length() != body.length) std::abort();
  qjs::response_mime_type(*r);
  JS_RunGC(JS_GetRuntime(ctx));
  return 0;
}
