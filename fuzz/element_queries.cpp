// Fuzzes the selector members of elements: the input, cut at NUL bytes into texts, goes as the
// selector or the names to querySelector, querySelectorAll, closest, matches, "$o",
// getElementsByClassName and getElementsByName, called on elements of a small page (a template
// and an element of no document among them). Each call answers or throws a script error:
// nothing crashes, hangs or leaks, and a query's matches lie below the element it was asked of.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script_runtime.h"

namespace {

const char* const page_script =
    "var targets = [document.body, document.getElementById('r'), document.getElementById('deep'),"
    "  document.getElementById('tpl'), Element.create('p')];"
    "function below(root, list) {"
    "  for (const e of list) { let p = e; while (p && p !== root) p = p.parentElement;"
    "    if (p !== root) throw new Error('query left its root') } }"
    "function probe(text) {"
    "  for (const t of targets) {"
    "    try { const f = t.querySelector(text); if (f) below(t, [f]) } catch (e) { if (e.message === 'query left its root') throw e }"
    "    try { below(t, t.querySelectorAll(text)) } catch (e) { if (e.message === 'query left its root') throw e }"
    "    try { below(t, t.getElementsByClassName(text)) } catch (e) { if (e.message === 'query left its root') throw e }"
    "    try { below(t, t.getElementsByName(text)) } catch (e) { if (e.message === 'query left its root') throw e }"
    "    try { t.closest(text); t.matches(text); t.$o(text); t.$p(text); t.$is(text) } catch (e) {}"
    "  } }";

struct fuzz_page {
  fuzz_page()
      : view(fuzz_script_view(tool::chars(
            "<html><body><div id=r class='a b' name=n><p class='a:b' name=\"O'Brien\">x</p><ul><li class=1st>1</li>"
            "<li id=deep name=\"x'],*,[name='y\" lang=en-US>2</li></ul></div><template id=tpl><b class=a>t</b></template>"
            "<select><option name=o>o</option></select></body></html>"))) {
    ctx = view->get_document()->script_context.get();
    JSValue r = JS_Eval(ctx, page_script, std::char_traits<char>::length(page_script), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    JS_FreeValue(ctx, r);
    JSValue global = JS_GetGlobalObject(ctx);
    probe_fn = JS_GetPropertyStr(ctx, global, "probe");
    JS_FreeValue(ctx, global);
    // A page whose script did not run would fuzz nothing.
    if (!JS_IsFunction(ctx, probe_fn)) std::abort();
  }
  // A query that left its root is a fault of the engine: the run stops there.
  void probe(const char* text, size_t length) {
    JSValue arg = JS_NewStringLen(ctx, text, length);
    JSValue r = JS_Call(ctx, probe_fn, JS_UNDEFINED, 1, &arg);
    JS_FreeValue(ctx, arg);
    if (JS_IsException(r)) {
      JSValue e = JS_GetException(ctx);
      const char* message = JS_ToCString(ctx, e);
      bool left = message && std::string(message).find("query left its root") != std::string::npos;
      JS_FreeCString(ctx, message);
      JS_FreeValue(ctx, e);
      if (left) std::abort();
    }
    JS_FreeValue(ctx, r);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
  JSValue probe_fn = JS_UNDEFINED;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_page page;
  const char* text = reinterpret_cast<const char*>(data);
  for (size_t from = 0, n = 0; from <= size && n < 8; ++n) {
    size_t end = from;
    while (end < size && data[end] != 0) ++end;
    page.probe(text + from, end - from);
    from = end + 1;
  }
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
