// The Asset class's hooks. Members are searched linearly in the passport's arrays, from the
// index its lookup function reports when the passport allows it; values cross as tool::value.
#include "xdomjs/modules/asset_class.h"

#include <cstring>
#include <mutex>

#include "api/passport.h"
#include "html/behaviors/ctl.h"
#include "tool/containers/array.h"
#include "tool/format/format.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

using trovex::om::iasset;
using trovex::om::method_def;
using trovex::om::passport;
using trovex::om::property_def;

// The engine's own atoms for the names tested here: the same in every runtime of the process.
struct builtin_names {
  JSAtom to_primitive = 0, iterator = 0, next = 0;
};

// The first caller's context supplies the atoms and later callers read the stored ones. The two
// symbols are read as properties of the global Symbol, while next is an ordinary string atom.
// Their references are kept for the life of the process.
const builtin_names& builtins(JSContext* ctx) {
  static builtin_names names;
  static std::once_flag made;
  std::call_once(made, [ctx] {
    hvalue symbol = hvalue::adopt(JS_GetPropertyStr(ctx, hvalue::adopt(JS_GetGlobalObject(ctx)).get(), "Symbol"));
    auto well_known = [&](const char* name) {
      hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, symbol.get(), name));
      return JS_ValueToAtom(ctx, v.get());
    };
    names.to_primitive = well_known("toPrimitive");
    names.iterator = well_known("iterator");
    names.next = JS_NewAtom(ctx, "next");
  });
  return names;
}

// Throws a C++ exception, so it is used inside binding_call bodies. The has and set hooks run
// outside one; they call asset_of and raise the error through the engine themselves.
iasset* asset_of_this(JSValueConst v) {
  iasset* a = asset_of(v);
  if (!a) throw om::type_error("Asset expected");
  return a;
}

tool::string member_name_text(JSContext* ctx, uint64_t atom) {
  const char* text = JS_AtomToCString(ctx, JSAtom(atom));
  tool::string out(text ? text : "");
  JS_FreeCString(ctx, text);
  return out;
}

tool::string class_name(JSContext* ctx, const passport* p) { return p ? member_name_text(ctx, p->name) : tool::string("Asset"); }

// The index of the member named by the atom, searched from the hint onwards and then from the
// start; -1 for none.
template <class Def>
int64_t find_member(const Def* defs, uintptr_t count, JSAtom atom, uintptr_t hint) {
  // Visits each index at most once, starting at the hint and wrapping round: with 4 members and
  // hint 2 the order is 2, 3, 0, 1. A wrong hint therefore costs time but cannot hide a member,
  // and a hint beyond the end starts at 0. With no members the loop body does not run, so the
  // remainder by count is not evaluated.
  for (uintptr_t pass = 0, i = hint < count ? hint : 0; pass < count; ++pass, i = (i + 1) % count)
    if (defs[i].atom == atom) return int64_t(i);
  return -1;
}

// At most one index is set, since find looks for a property after the methods have failed; both at
// -1 mean an undeclared name.
struct member {
  int64_t method = -1;
  int64_t property = -1;
};

// The lookup function reports an index and a kind, where 0 stands for a property and other values
// for a method. The index is used in the array of that kind and the other array is searched from
// its start. A method hides a property of the same name.
member find(iasset* a, const passport& p, JSAtom atom) {
  uintptr_t hint = 0, kind = 1;
  bool hinted = (p.flags & passport::uses_lookup) && p.lookup && p.lookup(a, atom, &hint, &kind);
  member m;
  m.method = find_member(p.methods, p.method_count, atom, hinted && kind != 0 ? hint : 0);
  if (m.method < 0) m.property = find_member(p.properties, p.property_count, atom, hinted && kind == 0 ? hint : 0);
  return m;
}

// The function carries the asset object and the member index as its data. The engine duplicates
// both, so the reference taken here is released afterwards, and the function keeps the asset
// object alive. Each read of a method makes a new function.
JSValue named_function(JSContext* ctx, JSCFunctionData* body, int length, JSValueConst self, int index,
                       const char* name) {
  JSValue data[] = {JS_DupValue(ctx, self), JS_NewInt32(ctx, index)};
  JSValue f = JS_NewCFunctionData(ctx, body, length, 0, 2, data);
  JS_FreeValue(ctx, data[0]);
  if (!JS_IsException(f)) JS_DefinePropertyValueStr(ctx, f, "name", JS_NewString(ctx, name), JS_PROP_CONFIGURABLE);
  return f;
}

// The asset comes from the stored data, not from this, so a method kept in a variable and called
// alone still reaches its asset.
JSValue call_method(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv, int, JSValue* data) {
  return binding_call(ctx, [&] {
    iasset* a = asset_of_this(data[0]);
    const passport* p = a->asset_class_def();
    int32_t index = JS_VALUE_GET_INT(data[1]);
    // The passport is fetched anew at call time, so the index stored when the method was read is
    // checked against the present method count before it is used.
    if (!p || uintptr_t(index) >= p->method_count) return JS_UNDEFINED;
    const method_def& m = p->methods[index];
    // Surplus arguments are dropped and missing ones are not filled in: a method with 2 parameters
    // gets 2 of 3 arguments, or a count of 1 when called with one.
    auto count = size_t(std::min<uintptr_t>(uintptr_t(argc), m.parameter_count));
    // Up to 16 arguments fit in the fixed array; from 17 on the growable array takes over, and
    // args points to whichever is used.
    tool::value fixed[16];
    tool::array<tool::value> more;
    tool::value* args = fixed;
    if (count > std::size(fixed)) {
      more.resize(count);
      args = more.data();
    }
    for (size_t i = 0; i < count; ++i) args[i] = js_to_value(ctx, argv[i]);
    tool::value out;
    if (!m.function(a, count, args, &out))
      throw om::type_error(tool::format("method %s::%s", class_name(ctx, p).c_str(), member_name_text(ctx, m.atom).c_str()).c_str());
    return value_to_js(ctx, std::move(out));
  });
}

// Unlike a declared method this works on its this value, as the iteration protocol calls it. An
// item gives an object with done false and the value; at the end the object has done true and no
// value.
JSValue asset_next(JSContext* ctx, JSValueConst self, int, JSValueConst*, int, JSValue*) {
  return binding_call(ctx, [&] {
    iasset* a = asset_of_this(self);
    const passport* p = a->asset_class_def();
    if (!p || !p->next) return JS_UNDEFINED;
    tool::value item;
    JSValue step = JS_NewObject(ctx);
    bool produced = p->next(a, nullptr, &item);
    JS_SetPropertyStr(ctx, step, "done", JS_NewBool(ctx, !produced));
    if (produced) JS_SetPropertyStr(ctx, step, "value", value_to_js(ctx, std::move(item)));
    return step;
  });
}

// The asset is its own iterator: a for...of loop calls this function and then next on the same
// object.
JSValue asset_self(JSContext* ctx, JSValueConst self, int, JSValueConst*, int, JSValue*) { return JS_DupValue(ctx, self); }

// The requested hint is ignored, so conversions to a string and to a number both receive the text,
// such as [asset Name].
JSValue asset_to_primitive(JSContext* ctx, JSValueConst self, int, JSValueConst*, int, JSValue*) {
  return binding_call(ctx, [&] {
    const passport* p = asset_of_this(self)->asset_class_def();
    tool::string text = p ? tool::format("[asset %s]", class_name(ctx, p).c_str()) : tool::string("[asset]");
    return JS_NewStringLen(ctx, text.c_str(), text.length());
  });
}

// Constants are answered from the definition without calling the asset. An accessor without a
// getter, or whose getter declines, reads as undefined. A 64-bit constant becomes a BigInt, which
// scripts cannot mix with ordinary numbers in arithmetic.
JSValue property_value(JSContext* ctx, iasset* a, const property_def& d) {
  switch (d.kind) {
    case property_def::accessor: {
      tool::value out;
      if (!d.getter || !d.getter(a, &out)) return JS_UNDEFINED;
      return value_to_js(ctx, std::move(out));
    }
    case property_def::int32_constant: return JS_NewInt32(ctx, d.int32_value);
    case property_def::int64_constant: return JS_NewBigInt64(ctx, d.int64_value);
    case property_def::double_constant: return JS_NewFloat64(ctx, d.double_value);
    case property_def::text_constant: return JS_NewString(ctx, d.text);
    default: return JS_UNDEFINED;
  }
}

// The array index an atom names (decimal digits without a leading zero, below 2^32 - 1); -1
// for every other name.
int64_t array_index_of(tool::chars name) {
  // Ten digits at most keep the sum far inside 64 bits. "0" and "4294967294" are indexes; "",
  // "007" and "4294967295" are not.
  if (name.empty() || name.length > 10 || (name[0] == '0' && name.length > 1)) return -1;
  int64_t n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n < 0xFFFFFFFFll ? n : -1;
}

// The key of a generic accessor: an index as an integer, a name as a symbol-kind string.
tool::value generic_key(JSContext* ctx, JSAtom atom) {
  tool::string name = member_name_text(ctx, atom);
  int64_t index = array_index_of(name.to_slice());
  // Indexes up to 2147483647 travel as 32-bit integers, larger ones as 64-bit integers.
  if (index >= 0) return index <= INT32_MAX ? tool::value::make_int(int32_t(index)) : tool::value::make_int64(index);
  return tool::value::make_symbol_cstr(name.c_str());
}

// The order decides which answer wins: the iteration names when the passport has next, then
// declared methods, declared properties, the generic getter, and last the default text conversion.
// The engine takes the result as final and does not go on to the prototype. An unknown name reads
// as undefined.
JSValue get_asset_property(JSContext* ctx, JSValueConst obj, JSAtom atom, JSValueConst) {
  return binding_call(ctx, [&]() -> JSValue {
    iasset* a = asset_of_this(obj);
    const builtin_names& names = builtins(ctx);
    const passport* p = a->asset_class_def();
    // Without a passport there are no members to search, so conversion to text is all such an
    // asset offers.
    if (!p) return atom == names.to_primitive ? named_function(ctx, asset_to_primitive, 1, obj, 0, "asset::toPrimitive")
                                              : JS_UNDEFINED;
    if (p->next && atom == names.iterator) return named_function(ctx, asset_self, 0, obj, 0, "[Symbol.iterator]");
    if (p->next && atom == names.next) return named_function(ctx, asset_next, 0, obj, 0, "asset::next");
    member m = find(a, *p, atom);
    if (m.method >= 0) {
      const method_def& d = p->methods[m.method];
      return named_function(ctx, call_method, int(d.parameter_count), obj, int(m.method), member_name_text(ctx, d.atom).c_str());
    }
    if (m.property >= 0) return property_value(ctx, a, p->properties[m.property]);
    // The generic getter sees names that no declared member took. When it returns false the search
    // goes on below.
    if (p->get) {
      tool::value key = generic_key(ctx, atom), out;
      if (p->get(a, &key, &out)) return value_to_js(ctx, std::move(out));
    }
    // Reached when neither the declared members nor the generic getter supplied a conversion. A
    // passport that tolerates undeclared names gets undefined here, as for other unknown names.
    if (!(p->flags & passport::tolerates_undeclared) && atom == names.to_primitive)
      return named_function(ctx, asset_to_primitive, 1, obj, 0, "asset::toPrimitive");
    return JS_UNDEFINED;
  });
}

// The engine reads 1 as present, 0 as absent and -1 as an exception already raised. The answer
// comes from the declared methods and properties.
int has_asset_property(JSContext* ctx, JSValueConst obj, JSAtom atom) {
  iasset* a = asset_of(obj);
  if (!a) return JS_ThrowTypeError(ctx, "Asset expected"), -1;
  const passport* p = a->asset_class_def();
  if (!p) return 0;
  member m = find(a, *p, atom);
  return m.method >= 0 || m.property >= 0;
}

// A failure that carries no message of its own.
int refuse_silently(JSContext* ctx) {
  // A script that catches this receives undefined as the thrown value.
  JS_Throw(ctx, JS_UNDEFINED);
  return -1;
}

// Returns 1 for a stored value, 0 for a refused one and -1 with an exception raised. Methods,
// constants and accessors without a setter are read-only. For undeclared names the generic setter
// decides when there is one.
int set_asset_property(JSContext* ctx, JSValueConst obj, JSAtom atom, JSValueConst value, JSValueConst, int) {
  iasset* a = asset_of(obj);
  if (!a) return JS_ThrowTypeError(ctx, "Asset expected"), -1;
  const passport* p = a->asset_class_def();
  if (!p) return JS_ThrowTypeError(ctx, "object is not extensible"), -1;
  // The engine calls this hook directly, so an om::error from the value conversions is caught here
  // and raised as a script exception instead of passing through C code.
  try {
    member m = find(a, *p, atom);
    if (m.method >= 0) return refuse_silently(ctx);
    if (m.property >= 0) {
      const property_def& d = p->properties[m.property];
      if (d.kind != property_def::accessor || !d.setter) return refuse_silently(ctx);
      tool::value v = js_to_value(ctx, value);
      if (d.setter(a, &v)) return 1;
      // The setter receives v by address and can leave an error string in it, which then becomes
      // the message; otherwise the message names the property.
      if (v.is_error_string()) {
        tool::string text = tool::string::construct_from_wide(v.get_chars());
        return JS_ThrowTypeError(ctx, "%s", text.c_str()), -1;
      }
      return JS_ThrowTypeError(ctx, "setting property '%s'", member_name_text(ctx, d.atom).c_str()), -1;
    }
    if (p->set) {
      tool::value key = js_to_value(ctx, hvalue::adopt(JS_AtomToValue(ctx, atom)).get());
      tool::value v = js_to_value(ctx, value);
      return p->set(a, &key, &v) ? 1 : 0;
    }
  } catch (const om::error& e) {
    e.raise(ctx);
    return -1;
  }
  // With this flag and no generic setter, a write to an undeclared name reports success but stores
  // nothing.
  if (p->flags & passport::tolerates_undeclared) return 1;
  return JS_ThrowTypeError(ctx, "object is not extensible"), -1;
}

JSValue construct_asset(JSContext* ctx, JSValueConst, int, JSValueConst*) { return JS_Throw(ctx, JS_UNDEFINED); }

// Gives the passport's name, or "Asset" when there is no passport. A value that is not an asset
// throws, whereas instance_of answers false for it.
JSValue type_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    tool::string name = class_name(ctx, asset_of_this(arg_at(argc, argv, 0))->asset_class_def());
    return JS_NewStringLen(ctx, name.c_str(), name.length());
  });
}

// Compares the whole class name, so the match is exact. An asset without a passport is an instance
// of nothing, even of "Asset", the name type_of reports for it.
JSValue instance_of(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  iasset* a = asset_of(arg_at(argc, argv, 0));
  const passport* p = a ? a->asset_class_def() : nullptr;
  if (!p) return JS_FALSE;
  tool::string wanted = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  return JS_NewBool(ctx, class_name(ctx, p) == wanted);
}

}  // namespace

// The control is asked for its asset after its passport's name has matched the atom. On false
// found is left as it was; on true it owns the new script object, or null when the control
// supplies no asset.
bool passport_named_asset(JSContext* ctx, html::ctl* c, html::view* v, html::element* e, JSAtom atom, hvalue& found) {
  auto* p = static_cast<const passport*>(c->get_passport(v, e));
  if (!p || p->name != atom) return false;
  found = hvalue::adopt(asset_to_js(ctx, static_cast<iasset*>(c->get_asset(v, e))));
  return true;
}

// Answers in the engine's form for own properties: 0 for absent, 1 for present. The descriptor is
// null when the engine asks about existence alone. Its value must be a new reference, because the
// engine frees it while found keeps its own.
int found_data_property(JSContext* ctx, JSPropertyDescriptor* desc, const hvalue& found) {
  if (found.is_empty()) return 0;
  if (desc) {
    desc->flags = JS_PROP_CONFIGURABLE | JS_PROP_WRITABLE | JS_PROP_ENUMERABLE;
    desc->value = found.dup(ctx);
    desc->getter = JS_UNDEFINED;
    desc->setter = JS_UNDEFINED;
  }
  return 1;
}

// The null hooks leave own properties to the engine's ordinary handling; membership tests, reads
// and writes go to the functions above.
const JSClassExoticMethods asset_exotic_methods = {
    .get_own_property = nullptr,
    .get_own_property_names = nullptr,
    .delete_property = nullptr,
    .define_own_property = nullptr,
    .has_property = has_asset_property,
    .get_property = get_asset_property,
    .set_property = set_asset_property,
};

// Returns the reference taken in asset_to_js. The opaque pointer must have been stored as an
// iasset, since the cast back cannot check it.
void finalize_asset_object(JSRuntime*, JSValue v) {
  if (auto* a = static_cast<iasset*>(JS_GetOpaque(v, JS_GetClassID(v)))) a->asset_release();
}

void register_asset(JSContext* ctx) {
  make_class_prototype(ctx, dom_class::asset, dom_class::count);
  // The constructor is borrowed here, so it is not freed after the two functions are attached to
  // it.
  JSValueConst ctor =
      make_class_constructor(ctx, dom_class::asset, "Asset", construct_asset, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  JS_DefinePropertyValueStr(ctx, ctor, "typeOf", JS_NewCFunction(ctx, type_of, "typeOf", 1),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  JS_DefinePropertyValueStr(ctx, ctor, "instanceOf", JS_NewCFunction(ctx, instance_of, "instanceOf", 2),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
}

// The reference is added once the object exists, so a failed creation leaves the count alone. Each
// call makes a new wrapper, so two objects for one asset compare unequal in scripts.
JSValue asset_to_js(JSContext* ctx, iasset* asset) {
  if (!asset) return JS_NULL;
  JSValue obj = JS_NewObjectClass(ctx, int(class_id_of(dom_class::asset)));
  if (JS_IsException(obj)) return obj;
  asset->asset_add_ref();
  JS_SetOpaque(obj, asset);
  return obj;
}

// Null for values of another class, which lets callers use it as the test for being an asset.
iasset* asset_of(JSValueConst v) { return static_cast<iasset*>(JS_GetOpaque(v, class_id_of(dom_class::asset))); }

}  // namespace qjs
