// Fuzzes the state object's length and unit members with script text: the first byte picks the
// element and the axis, the rest is the text handed to "pixelsIn", "dipsIn" and "box" (as part,
// kind and reference). "pixelsIn" answers a number or undefined; none of them throws.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script_runtime.h"
#include "xdomjs/runtime/hvalue.h"

namespace {

const char* const state_lengths_prelude =
    "var states = ['a', 'b', 'c', 'd'].map(id => document.getElementById(id).state);"
    "var axes = ['horizontal', 'vertical', undefined, 'x'];"
    "function probe(text, pick) {"
    "  const s = states[pick & 3], axis = axes[(pick >> 2) & 3];"
    "  const v = s.pixelsIn(text, axis);"
    "  if (v !== undefined && typeof v !== 'number') return false;"
    "  s.dipsIn(text, axis); s.box(text, text, axis); s.box('xywh', 'border', text, pick & 16);"
    "  return true;"
    "}";

struct state_lengths_page {
  state_lengths_page()
      : view(fuzz_script_view(tool::chars(
            "<html><body><div id=a style='width:120px;height:80px;font-size:13px'>x</div>"
            "<p id=b style='font-size:0;width:0'>y</p><span id=c>z</span>"
            "<div id=d style='overflow:auto;height:20px;padding:1e9px'>w</div></body></html>"))) {
    ctx = view->get_document()->script_context.get();
    JS_FreeValue(ctx, JS_Eval(ctx, state_lengths_prelude, strlen(state_lengths_prelude), "prelude.js", JS_EVAL_TYPE_GLOBAL));
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    probe = qjs::hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "probe"));
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
  qjs::hvalue probe;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static state_lengths_page page;
  if (size == 0) return 0;
  JSValue args[2] = {JS_NewStringLen(page.ctx, reinterpret_cast<const char*>(data + 1), size - 1), JS_NewInt32(page.ctx, data[0])};
  JSValue r = JS_Call(page.ctx, page.probe.get(), JS_UNDEFINED, 2, args);
  JS_FreeValue(page.ctx, args[0]);
  // None of the members throws for text, and "pixelsIn" answers a number or undefined.
  if (JS_IsException(r) || !JS_ToBool(page.ctx, r)) __builtin_trap();
  JS_FreeValue(page.ctx, r);
  return 0;
}
