// Walks the own enumerable properties of a script object (string and symbol keys, in property
// order), the way object spreads and the reactor read props.
#pragma once

#include "quickjs.h"

namespace qjs {

// Calls f(atom, value) for each own enumerable property; f takes the value's reference and
// answers false to stop with a failure (or throws). False when reading the names, a value or f
// fails.
template <class F>
bool for_each_own_property(JSContext* ctx, JSValueConst obj, F&& f) {
  struct name_list {
    JSContext* ctx;
    JSPropertyEnum* names = nullptr;
    uint32_t count = 0;
    ~name_list() {
      for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(ctx, names[i].atom);
      js_free(ctx, names);
    }
  } list{ctx};
  if (JS_GetOwnPropertyNames(ctx, &list.names, &list.count, obj, JS_GPN_STRING_MASK | JS_GPN_SYMBOL_MASK | JS_GPN_ENUM_ONLY))
    return false;
  for (uint32_t i = 0; i < list.count; ++i) {
    JSValue v = JS_GetProperty(ctx, obj, list.names[i].atom);
    if (JS_IsException(v) || !f(list.names[i].atom, v)) return false;
  }
  return true;
}

}  // namespace qjs
