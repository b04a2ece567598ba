// Fuzzes the script class "URL" over a text and a base: the first byte is the text's length,
// the text follows and the rest is the base (none when empty). The constructor never refuses
// text; every member then answers on the object and on the text as this, each setter takes the
// text (and, on the text as this, the base), the members answer again afterwards, and the
// statics convert the text and the object.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "script_runtime.h"
#include "xdomjs/modules/url_class.h"
#include "xdomjs/runtime/hvalue.h"

namespace {

constexpr const char* exercise_source = R"((() => {
  const proto = URL.prototype;
  const names = Object.getOwnPropertyNames(proto).filter(n => n != 'constructor').concat([Symbol.toStringTag]);
  const kinds = {__proto__: null, port: 'number', searchParams: 'object'};
  const descriptors = names.map(n => [n, Object.getOwnPropertyDescriptor(proto, n)]);
  function read(u) {
    for (const [n, d] of descriptors) {
      const v = d.get ? d.get.call(u) : d.value.call(u);
      if (typeof v !== (kinds[n] || 'string')) throw new Error('the kind of ' + String(n));
      if (n === 'searchParams' && !Object.values(v).every(p => typeof p === 'string')) throw new Error('a parameter');
      if (n === 'port' && !Number.isInteger(v)) throw new Error('the port');
    }
  }
  return (text, base) => {
    const u = base === undefined ? new URL(text) : new URL(text, base);
    read(u);
    read(text);
    for (const [, d] of descriptors)
      if (d.set) {
        d.set.call(u, text);
        d.set.call(text, base);
      }
    read(u);
    for (const converted of [URL.fromPath(text), URL.toPath(text), URL.toPath(u), URL.fromPath(base)])
      if (typeof converted !== 'string') throw new Error('a static');
    return true;
  };
})())";

struct url_scene {
  JSContext* ctx;
  qjs::hvalue exercise;
};

url_scene& scene() {
  static url_scene s = [] {
    JSContext* c = JS_NewContext(fuzz_script_runtime());
    qjs::register_url_class(c);
    JSValue f = JS_Eval(c, exercise_source, std::strlen(exercise_source), "url_class.js", JS_EVAL_TYPE_GLOBAL);
    if (!JS_IsFunction(c, f)) abort();
    return url_scene{c, qjs::hvalue::adopt(f)};
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  url_scene& s = scene();
  size_t text_length = data[0] < size - 1 ? data[0] : size - 1;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const char* base = text + text_length;
  size_t base_length = size - 1 - text_length;
  JSValue args[2] = {JS_NewStringLen(s.ctx, text, text_length),
                     base_length ? JS_NewStringLen(s.ctx, base, base_length) : JS_UNDEFINED};
  qjs::hvalue result = qjs::hvalue::adopt(JS_Call(s.ctx, s.exercise.get(), JS_UNDEFINED, 2, args));
  JS_FreeValue(s.ctx, args[0]);
  JS_FreeValue(s.ctx, args[1]);
  if (!JS_IsBool(result.get())) abort();  // a member failed or answered a part of the wrong kind
  return 0;
}
