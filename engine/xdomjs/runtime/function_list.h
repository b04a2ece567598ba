// Builders of the engine's function-list entries, for C++ tables: the engine's own macros use
// C initializers that C++ does not accept.
#pragma once

#include "quickjs.h"

namespace qjs::entry {

// A method: writable and configurable, not enumerable.
inline JSCFunctionListEntry method(const char* name, uint8_t length, JSCFunction* f,
                                   uint8_t flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_CFUNC;
  e.u.func.length = length;
  e.u.func.cproto = JS_CFUNC_generic;
  e.u.func.cfunc.generic = f;
  return e;
}

// A method that receives its magic number.
inline JSCFunctionListEntry method_magic(const char* name, uint8_t length, JSCFunctionMagic* f, int16_t magic,
                                         uint8_t flags = JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE) {
  JSCFunctionListEntry e = method(name, length, nullptr, flags);
  e.magic = magic;
  e.u.func.cproto = JS_CFUNC_generic_magic;
  e.u.func.cfunc.generic_magic = f;
  return e;
}

// A getter without a setter.
inline JSCFunctionListEntry getter(const char* name, JSValue (*get)(JSContext*, JSValueConst),
                                   uint8_t flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_CGETSET;
  e.u.getset.get.getter = get;
  return e;
}

// A getter without a setter that receives its magic number.
inline JSCFunctionListEntry getter_magic(const char* name, JSValue (*get)(JSContext*, JSValueConst, int), int16_t magic,
                                         uint8_t flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_CGETSET_MAGIC;
  e.magic = magic;
  e.u.getset.get.getter_magic = get;
  return e;
}

// A getter with its setter, both receiving the magic number.
inline JSCFunctionListEntry getter_setter_magic(const char* name, JSValue (*get)(JSContext*, JSValueConst, int),
                                                JSValue (*set)(JSContext*, JSValueConst, JSValueConst, int),
                                                int16_t magic,
                                                uint8_t flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE) {
  JSCFunctionListEntry e = getter_magic(name, get, magic, flags);
  e.u.getset.set.setter_magic = set;
  return e;
}

// A getter with its setter.
inline JSCFunctionListEntry getter_setter(const char* name, JSValue (*get)(JSContext*, JSValueConst),
                                          JSValue (*set)(JSContext*, JSValueConst, JSValueConst),
                                          uint8_t flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE) {
  JSCFunctionListEntry e = getter(name, get, flags);
  e.u.getset.set.setter = set;
  return e;
}

inline JSCFunctionListEntry int_property(const char* name, int32_t value, uint8_t flags) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_PROP_INT32;
  e.u.i32 = value;
  return e;
}

inline JSCFunctionListEntry string_property(const char* name, const char* text, uint8_t flags) {
  JSCFunctionListEntry e{};
  e.name = name;
  e.prop_flags = flags;
  e.def_type = JS_DEF_PROP_STRING;
  e.u.str = text;
  return e;
}

}  // namespace qjs::entry
