// A scripted page whose global T is the namespace of "@trovex", the byte buffers that cross
// between the test and the page's scripts, and standalone scripts with the same T (or another
// module's namespace).
#pragma once

#include <string>

#include "xdomjs/script_view_fixture.h"
#include "xdomjs/runtime/bootstrap_context.h"
#include "xdomjs/runtime/value_conversion.h"

namespace script_test {

// Runs the script in a new standalone context of the calling thread, with the global named
// bound to the module's namespace (T to "@trovex" unless asked otherwise), and answers its
// result as text.
inline std::string eval_standalone(const std::string& script, const char* module = "@trovex", const char* global = "T") {
  tool::handle<qjs::bootstrap_context> c(new qjs::bootstrap_context(nullptr));
  std::string source = std::string("globalThis.") + global + " = evalModule('export * from \"" + module + "\"');" + script;
  qjs::hvalue result = qjs::hvalue::adopt(c->eval_script(tool::chars(source.c_str()), "standalone.js"));
  std::string text = qjs::js_to_string(c->engine_context(), result.get()).c_str();
  result.clear();
  c->release_script_state();
  return text;
}

class trovex_page : public scripted_page {
public:
  explicit trovex_page(const std::string& markup = "<html><body></body></html>", const char* url = "http://app/page.htm")
      : scripted_page(markup, url) {
    eval("globalThis.T = evalModule('export * from \"@trovex\"');");
  }

  // Sets a global to a new ArrayBuffer holding the bytes.
  void set_bytes(const char* name, const std::string& bytes) {
    JSValue global = JS_GetGlobalObject(js());
    JS_SetPropertyStr(js(), global,
                      name, JS_NewArrayBufferCopy(js(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    JS_FreeValue(js(), global);
  }
  // The bytes of the ArrayBuffer an expression gives; "<not bytes>" for anything else.
  std::string bytes_of(const char* expression) {
    JSValue v = ctx->eval_script(tool::chars(expression), "bytes.js");
    size_t size = 0;
    uint8_t* data = JS_IsException(v) ? nullptr : JS_GetArrayBuffer(js(), &size, v);
    std::string out = data ? std::string(reinterpret_cast<const char*>(data), size) : "<not bytes>";
    if (!data) JS_FreeValue(js(), JS_GetException(js()));
    JS_FreeValue(js(), v);
    return out;
  }
};

}  // namespace script_test
