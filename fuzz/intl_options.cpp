// Fuzzes the locale functions and the Intl classes with locale names and option objects from
// the input: its first line is the locale, each later "name=value" line an option (a value
// starting "#" is a number, "!" a boolean, "~" a getter that throws, "^" an object whose
// conversion throws; else a text). Every number, date and collator call on them gives a text or
// a comparison result, or throws: never a crash, a hang or another kind of answer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quickjs.h"
#include "xdomjs/runtime/bootstrap_context.h"

namespace {

const char intl_probe[] = R"(
globalThis.broken = false;
globalThis.probe = (locale, lines) => {
  const options = {};
  for (const line of lines.split('\n')) {
    const i = line.indexOf('=');
    if (i < 0) continue;
    const name = line.slice(0, i), v = line.slice(i + 1);
    if (v[0] == '~') Object.defineProperty(options, name, {get() { throw new Error('getter'); }, configurable: true});
    else options[name] = v[0] == '#' ? Number(v.slice(1)) : v[0] == '!' ? v.length > 1 :
                         v[0] == '^' ? {[Symbol.toPrimitive]() { throw 1; }} : v;
  }
  const picked = name => { try { const v = options[name]; return typeof v == 'number' ? v : 0; } catch (e) { return 0; } };
  const check = (call, ok) => { let r; try { r = call(); } catch (e) { return; } if (!ok(r)) broken = String(call) + ' gave ' + r; };
  const text = call => check(call, r => typeof r == 'string');
  for (const n of [0, -0.5, 1234.5678, 1e21, -1.7e308, NaN, -Infinity, picked('value')]) {
    text(() => n.toLocaleString(locale, options));
    text(() => n.toLocaleString(locale));
    text(() => new Intl.NumberFormat(locale, options).format(n));
  }
  for (const t of [0, NaN, 8.64e15, -1.2e13, -1.1644473600001e13, picked('time')]) {
    const d = new Date(t);
    text(() => d.toLocaleString(locale, options));
    text(() => d.toLocaleDateString(options));
    text(() => d.toLocaleTimeString(locale, options));
    text(() => new Intl.DateTimeFormat(locale, options).format(d));
  }
  for (const c of [() => new Intl.Collator(locale, options), () => Intl.Collator(options)])
    check(() => c().compare(locale, lines), r => Number.isInteger(r) && r >= -2 && r <= 1);
};
)";

struct intl_fuzz_context {
  intl_fuzz_context() : context(new qjs::bootstrap_context(nullptr)), ctx(context->engine_context()) {
    JSValue r = JS_Eval(ctx, intl_probe, sizeof intl_probe - 1, "fuzz.js", JS_EVAL_TYPE_GLOBAL);
    if (JS_IsException(r)) std::abort();
    JS_FreeValue(ctx, r);
  }
  // False, saying why, when the probe threw or a call gave the wrong kind of answer.
  bool probe(const std::string& locale, const std::string& lines) {
    JSValue global = JS_GetGlobalObject(ctx);
    JSValue f = JS_GetPropertyStr(ctx, global, "probe");
    JSValue args[] = {JS_NewStringLen(ctx, locale.data(), locale.size()), JS_NewStringLen(ctx, lines.data(), lines.size())};
    JSValue r = JS_Call(ctx, f, JS_UNDEFINED, 2, args);
    JSValue why = JS_IsException(r) ? JS_GetException(ctx) : JS_GetPropertyStr(ctx, global, "broken");
    bool sound = !JS_IsException(r) && !JS_ToBool(ctx, why);
    if (!sound) {
      const char* text = JS_ToCString(ctx, why);
      std::fprintf(stderr, "intl_options: %s\n", text ? text : "?");
      JS_FreeCString(ctx, text);
    }
    for (JSValue v : {r, f, global, args[0], args[1], why}) JS_FreeValue(ctx, v);
    return sound;
  }

  tool::handle<qjs::bootstrap_context> context;
  JSContext* ctx;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static intl_fuzz_context* f = new intl_fuzz_context;  // lives for the run, as a script context does
  std::string input(reinterpret_cast<const char*>(data), size > 4096 ? 4096 : size);
  size_t end = input.find('\n');
  std::string locale = input.substr(0, end);
  std::string lines = end == std::string::npos ? std::string() : input.substr(end + 1);
  if (!f->probe(locale, lines)) std::abort();
  return 0;
}
