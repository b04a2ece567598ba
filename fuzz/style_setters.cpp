// Fuzzes the style surface of scripts with random text: property names and values through the
// named properties, "setProperty", "set", "cssText" and the variables of an element's Style
// object, conditions through "CSS.supports" and sheets through "CSS.set", then the page
// restyles and lays out. The first byte picks the calls, the text up to the first newline is
// the name and the rest the value; every call either works or throws a script error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script_runtime.h"

namespace {

const char* const calls[] = {
    "a.style[n] = t; String(a.style[n])",
    "a.style.setProperty(n, t, true); a.style.getPropertyValue(n)",
    "a.style.set({[n]: t, width: t})",
    "a.style.cssText = t; a.style.cssText",
    "a.style.variable(n, t); a.style.variables()",
    "a.style.removeProperty(n); a.style.pixelsOf(n); a.style.colorOf(n)",
    "CSS.supports(t); CSS.supports(n, t)",
    "CSS.set([t, n], t); CSS.set`${t}`",
    "getComputedStyle(a, t)[n]; getComputedStyle(a, n).getPropertyValue(t)",
};

struct fuzz_page {
  fuzz_page()
      : view(fuzz_script_view(tool::chars("<html><head><style>#a::before { content: 'b' } #a { width: 10px }</style>"
                                          "</head><body><div id=p><div id=a>x</div></div></body></html>"))) {
    ctx = view->get_document()->script_context.get();
    run("var a = document.getElementById('a')");
  }
  void run(const std::string& text) {
    JSValue r = JS_Eval(ctx, text.c_str(), text.size(), "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    if (JS_IsException(r)) JS_FreeValue(ctx, JS_GetException(ctx));
    JS_FreeValue(ctx, r);
  }
  // The text as a global string of the page.
  void publish(const char* name, const std::string& text) {
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, name, JS_NewStringLen(ctx, text.data(), text.size()));
    JS_FreeValue(ctx, global);
  }
  tool::handle<qjs::xview> view;
  JSContext* ctx = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz_page page;
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t cut = rest.find('\n');
  page.publish("n", cut == std::string::npos ? std::string() : rest.substr(0, cut));
  page.publish("t", cut == std::string::npos ? rest : rest.substr(cut + 1));
  page.run(std::string("try {") + calls[data[0] % std::size(calls)] + "} catch (e) {}");
  page.view->update(false);
  page.run("a.style.cssText = ''; a.style.removeProperties()");
  JS_RunGC(JS_GetRuntime(page.ctx));
  return 0;
}
