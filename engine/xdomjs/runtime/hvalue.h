// Native holders of script values and atoms. Every script value that native code keeps beyond
// one call is an hvalue; all inspection of held values (identity, type name, emptiness) is here.
// Holders belong to the thread whose runtime made their values: they release through that
// runtime, and do nothing once it has torn its engine down.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs {

class hvalue {
public:
  // The empty holder: an internal marker, undefined wherever a script would see it.
  hvalue() = default;
  // Holds v with a reference of its own (the caller keeps its reference).
  explicit hvalue(JSValueConst v) : v_(v) { add_ref(); }
  hvalue(const hvalue& o) : v_(o.v_) { add_ref(); }
  hvalue(hvalue&& o) noexcept : v_(o.v_) { o.v_ = empty_word(); }
  ~hvalue() { drop_ref(); }
  hvalue& operator=(const hvalue& o);
  hvalue& operator=(hvalue&& o) noexcept;
  // Takes over the caller's reference of v.
  static hvalue adopt(JSValue v);

  void clear();
  bool is_empty() const { return JS_VALUE_GET_TAG(v_) == JS_TAG_UNINITIALIZED; }
  // The held value for a call into the engine; undefined for the empty holder.
  JSValueConst get() const { return is_empty() ? JS_UNDEFINED : v_; }
  // A new reference of the held value (undefined for the empty holder).
  JSValue dup(JSContext* ctx) const { return JS_DupValue(ctx, get()); }
  // The same engine value: same heap block, or same word for plain values.
  bool same(const hvalue& o) const;
  bool is_object() const { return JS_IsObject(v_); }
  bool is_function(JSContext* ctx) const { return JS_IsFunction(ctx, v_); }

private:
  static JSValue empty_word() { return JS_MKVAL(JS_TAG_UNINITIALIZED, 0); }
  void add_ref() const;
  void drop_ref();

  JSValue v_ = empty_word();
};

// The type name of a script value: "void" for the empty holder's marker, "integer", "bool",
// "null", "undefined", "float", "string", "symbol", "big int", "big float", "big decimal",
// "module", "bytecode", "exception", "internal", or the script class of an object.
tool::string js_type_name(JSContext* ctx, JSValueConst v);
inline tool::string js_type_name(JSContext* ctx, const hvalue& v) {
  return v.is_empty() ? tool::string("void") : js_type_name(ctx, v.get());
}

// A held atom id; ids below the engine's built-in count are never counted.
class hatom {
public:
  hatom() = default;
  // Takes over the caller's reference of the atom.
  static hatom adopt(uint32_t atom);
  hatom(const hatom& o) : id_(o.id_) { add_ref(); }
  hatom& operator=(const hatom& o);
  ~hatom() { clear(); }
  void clear();
  uint32_t id() const { return id_; }
  // Whether an atom id is one of the engine's own, which are never counted.
  static bool is_builtin(uint32_t atom);

private:
  void add_ref() const;
  uint32_t id_ = 0;
};

}  // namespace qjs
