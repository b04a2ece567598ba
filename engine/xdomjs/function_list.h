// Entries of the engine's function lists (JS_SetPropertyFunctionList) made in C++, where the
// engine's own initialiser macros do not compile.
#pragma once

#include <cstdint>

#include "quickjs.h"

namespace qjs {

// A method: writable and configurable, with its declared length.
inline JSCFunctionListEntry js_method(const char* name, uint8_t length, JSCFunction* f) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;
  e.def_type = JS_DEF_CFUNC;
  e.u.func.length = length;
  e.u.func.cproto = JS_CFUNC_generic;
  e.u.func.cfunc.generic = f;
  return e;
}

// A method that receives its magic number.
inline JSCFunctionListEntry js_method_magic(const char* name, uint8_t length, JSCFunctionMagic* f, int16_t magic) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE;
  e.def_type = JS_DEF_CFUNC;
  e.magic = magic;
  e.u.func.length = length;
  e.u.func.cproto = JS_CFUNC_generic_magic;
  e.u.func.cfunc.generic_magic = f;
  return e;
}

// A getter without a setter: enumerable and configurable unless flags say otherwise.
inline JSCFunctionListEntry js_getter(const char* name, JSValue (*get)(JSContext*, JSValueConst),
                                      uint8_t flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_CGETSET;
  e.u.getset.get.getter = get;
  return e;
}

// A string property with the given flags.
inline JSCFunctionListEntry js_string_property(const char* name, const char* text, uint8_t flags) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_PROP_STRING;
  e.u.str = text;
  return e;
}

}  // namespace qjs
