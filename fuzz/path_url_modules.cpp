// Fuzzes the functions of "@path" and "@url" over random text: the first byte is the length of
// a first text, the rest is a second. Every function answers with its kind of value on either
// text and on both; "normalize" is its own normal form and "join" answers normalised; the URL
// functions make URL objects of the global class, and paths of their file URLs and of the texts.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "script_runtime.h"
#include "xdomjs/modules/path_module.h"
#include "xdomjs/modules/url_class.h"
#include "xdomjs/modules/url_module.h"
#include "xdomjs/runtime/hvalue.h"

namespace {

constexpr const char* exercise_source = R"(
import * as P from '@path';
import * as U from '@url';
const texts = (a, b) => [P.basename(a), P.basename(a, b), P.dirname(a), P.extname(a), P.relative(a, b),
                         P.normalize(a), P.join(a, b, a), P.format({dir: a, root: b, base: a}),
                         P.format({root: a, name: b, ext: a}), U.fileURLToPath(a), U.fileURLToPath(U.parse(a)),
                         U.fileURLToPath(U.pathToFileURL(a))];
globalThis.exercise = (a, b) => {
  for (const t of texts(a, b).concat(texts(b, a)))
    if (typeof t !== 'string') throw new Error('not a string');
  for (const t of [a, b]) {
    const parts = P.parse(t);
    if (!['root', 'dir', 'base', 'ext', 'name'].every(k => typeof parts[k] === 'string')) throw new Error('parse');
    if (typeof P.isAbsolute(t) !== 'boolean') throw new Error('isAbsolute');
    if (P.normalize(P.normalize(t)) !== P.normalize(t)) throw new Error('normalize');
    if (!(U.parse(t) instanceof URL) || !(U.pathToFileURL(t) instanceof URL)) throw new Error('URL');
  }
  const joined = P.join(a, b);
  if (P.normalize(joined) !== joined) throw new Error('join');
  return true;
};
)";

struct modules_scene {
  JSContext* ctx;
  qjs::hvalue exercise;
};

modules_scene& scene() {
  static modules_scene s = [] {
    JSContext* c = JS_NewContext(fuzz_script_runtime());
    qjs::register_url_class(c);
    qjs::register_url_module(c);
    qjs::path::register_path_module(c);
    JSValue done = JS_Eval(c, exercise_source, std::strlen(exercise_source), "modules.js", JS_EVAL_TYPE_MODULE);
    if (JS_IsException(done)) abort();
    JS_FreeValue(c, done);
    JSValue global = JS_GetGlobalObject(c);
    JSValue f = JS_GetPropertyStr(c, global, "exercise");
    JS_FreeValue(c, global);
    if (!JS_IsFunction(c, f)) abort();
    return modules_scene{c, qjs::hvalue::adopt(f)};
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  modules_scene& s = scene();
  size_t first_length = data[0] < size - 1 ? data[0] : size - 1;
  const char* first = reinterpret_cast<const char*>(data + 1);
  JSValue args[2] = {JS_NewStringLen(s.ctx, first, first_length),
                     JS_NewStringLen(s.ctx, first + first_length, size - 1 - first_length)};
  qjs::hvalue result = qjs::hvalue::adopt(JS_Call(s.ctx, s.exercise.get(), JS_UNDEFINED, 2, args));
  JS_FreeValue(s.ctx, args[0]);
  JS_FreeValue(s.ctx, args[1]);
  if (!JS_IsBool(result.get())) abort();  // a function failed or answered a value of the wrong kind
  return 0;
}
