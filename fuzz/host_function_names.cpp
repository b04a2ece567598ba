// Fuzzes the resolver of the names hosts give for script functions: any text is either a dotted
// name (checked against the rule written as a pattern) looked up property by property from the
// global object, or refused with undefined. A getter on the way that throws leaves its error
// pending, which only a dotted name can reach.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "quickjs.h"
#include "xdomjs/runtime/dotted_name.h"
#include "xdomjs/runtime/runtime.h"

namespace {

JSContext* make_context() {
  qjs::runtime& r = qjs::runtime::current();
  r.init();
  r.add_holder();
  JSContext* ctx = JS_NewContext(r.engine);
  const char* setup =
      "globalThis.app = { tools: { f() {} }, n: 1, $_x9: { y: null } };"
      "Object.defineProperty(globalThis, 'boom', { get() { throw new Error('getter'); } });";
  JS_FreeValue(ctx, JS_Eval(ctx, setup, std::strlen(setup), "<setup>", JS_EVAL_TYPE_GLOBAL));
  return ctx;
}

}  // namespace

// The same rule written as a pattern: what the resolver accepts must match it and the reverse.
bool matches_rule(const std::string& name) {
  static const std::regex rule("[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)*");
  return std::regex_match(name, rule);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static JSContext* ctx = make_context();
  if (size > 512) return 0;
  std::string name(reinterpret_cast<const char*>(data), size);
  tool::chars text(name.data(), name.size());
  if (qjs::is_dotted_name(text) != matches_rule(name)) abort();
  JSValue global = JS_GetGlobalObject(ctx);
  JSValue found = qjs::resolve_dotted_name(ctx, global, text);
  if (JS_IsException(found)) {
    if (!qjs::is_dotted_name(text)) abort();
    JS_FreeValue(ctx, JS_GetException(ctx));
  } else if (!qjs::is_dotted_name(text) && !JS_IsUndefined(found)) {
    abort();
  }
  JS_FreeValue(ctx, found);
  JS_FreeValue(ctx, global);
  return 0;
}
