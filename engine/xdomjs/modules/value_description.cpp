// Value descriptions: arrays by length and elements, other values by class name, caption, "uid"
// and properties. Every array and described object is registered with the context's reference
// list, members are described without depth, so an inspector walks large data a reference at a
// time.
#include "xdomjs/modules/value_description.h"

#include <unordered_set>

#include "xdomjs/modules/own_names.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// A new value, or the pending exception thrown on.
JSValue checked(JSValue v) {
  if (JS_IsException(v)) throw exec_exception();
  return v;
}

bool describes_itself(JSValueConst v) {
  switch (JS_VALUE_GET_NORM_TAG(v)) {
    case JS_TAG_INT:
    case JS_TAG_FLOAT64:
    case JS_TAG_BOOL:
    case JS_TAG_NULL:
    case JS_TAG_UNDEFINED:
    case JS_TAG_STRING:
    case JS_TAG_BIG_INT:
    case JS_TAG_BIG_FLOAT:
    case JS_TAG_BIG_DECIMAL: return true;
    default: return false;
  }
}

void set(JSContext* ctx, JSValueConst obj, const char* name, JSValue v) {
  if (JS_SetPropertyStr(ctx, obj, name, v) < 0) throw exec_exception();
}

// "[object Window]" gives "Window"; other texts stay as they are.
tool::ustring caption_of(JSContext* ctx, JSValueConst v) {
  tool::ustring text = js_to_wstring(ctx, v);
  tool::wchars prefix(u"[object ");
  if (text.length() >= 8 && text.to_slice().starts_with(prefix))
    return tool::ustring(text.begin() + prefix.length, text.length() - prefix.length - 1);
  return text;
}

// Walks the keys of the engine's for-in enumeration: enumerable string keys, own first, then
// inherited ones that no nearer property (enumerable or not) shadows. A proxy's prototype chain
// may be endless: the walk stops after a bounded number of prototypes.
template <class F>
void for_in_keys(JSContext* ctx, JSValueConst obj, F&& each) {
  constexpr int max_prototypes = 1000;
  std::unordered_set<JSAtom> seen;
  hvalue level(obj);
  for (int depth = 0; depth < max_prototypes && JS_IsObject(level.get()); ++depth) {
    own_names names(ctx, level.get(), JS_GPN_STRING_MASK);
    for (const JSPropertyEnum& n : names)
      if (seen.insert(n.atom).second && n.is_enumerable) each(n.atom);
    level = hvalue::adopt(checked(JS_GetPrototype(ctx, level.get())));
  }
}

// An object holding each for-in key under its own name with its value's description; the
// count of keys put.
uint32_t describe_properties(JSContext* ctx, reference_registry& refs, JSValueConst obj, JSValueConst into) {
  uint32_t count = 0;
  for_in_keys(ctx, obj, [&](JSAtom key) {
    hvalue value = hvalue::adopt(checked(JS_GetProperty(ctx, obj, key)));
    if (JS_DefinePropertyValue(ctx, into, key, describe_value(ctx, refs, value.get(), false), JS_PROP_C_W_E) < 0)
      throw exec_exception();
    ++count;
  });
  return count;
}

JSValue describe_elements(JSContext* ctx, reference_registry& refs, JSValueConst array, int64_t length) {
  hvalue out = hvalue::adopt(checked(JS_NewArray(ctx)));
  length = std::min(length, max_described_elements);
  for (int64_t i = 0; i < length; ++i) {
    hvalue element = hvalue::adopt(checked(JS_GetPropertyUint32(ctx, array, uint32_t(i))));
    if (JS_SetPropertyInt64(ctx, out.get(), i, describe_value(ctx, refs, element.get(), false)) < 0)
      throw exec_exception();
  }
  return out.dup(ctx);
}

JSValue describe_array(JSContext* ctx, reference_registry& refs, JSValueConst v, bool deep) {
  int64_t length = 0;
  if (JS_GetLength64(ctx, v, &length) < 0) throw exec_exception();
  hvalue out = hvalue::adopt(checked(JS_NewObject(ctx)));
  set(ctx, out.get(), "type", JS_NewString(ctx, "Array"));
  set(ctx, out.get(), "length", JS_NewInt64(ctx, length));
  set(ctx, out.get(), "reference", JS_NewInt64(ctx, int64_t(refs.register_reference(v))));
  if (deep) set(ctx, out.get(), "elements", describe_elements(ctx, refs, v, length));
  return out.dup(ctx);
}

JSValue describe_object(JSContext* ctx, reference_registry& refs, JSValueConst v, bool deep) {
  hvalue out = hvalue::adopt(checked(JS_NewObject(ctx)));
  tool::string type = js_type_name(ctx, v);
  set(ctx, out.get(), "type", JS_NewStringLen(ctx, type.c_str(), type.length()));
  set(ctx, out.get(), "reference", JS_NewInt64(ctx, int64_t(refs.register_reference(v))));
  set(ctx, out.get(), "caption", wstring_to_js(ctx, caption_of(ctx, v).to_slice()));
  bool object = JS_IsObject(v);
  if (object) {
    hvalue uid = hvalue::adopt(checked(JS_GetPropertyStr(ctx, v, "uid")));
    if (!JS_IsUndefined(uid.get())) set(ctx, out.get(), "uid", describe_value(ctx, refs, uid.get(), false));
  }
  uint32_t length = 0;
  if (deep) {
    hvalue properties = hvalue::adopt(checked(JS_NewObject(ctx)));
    if (object) length = describe_properties(ctx, refs, v, properties.get());
    set(ctx, out.get(), "properties", properties.dup(ctx));
  } else if (object) {
    length = own_names(ctx, v, JS_GPN_STRING_MASK | JS_GPN_SYMBOL_MASK | JS_GPN_ENUM_ONLY).size();
  }
  set(ctx, out.get(), "length", JS_NewUint32(ctx, length));
  return out.dup(ctx);
}

int is_array(JSContext* ctx, JSValueConst v) {
  int answer = JS_IsArray(ctx, v);
  if (answer < 0) throw exec_exception();
  return answer;
}

}  // namespace

JSValue describe_value(JSContext* ctx, reference_registry& refs, JSValueConst v, bool deep) {
  if (describes_itself(v)) return JS_DupValue(ctx, v);
  if (is_array(ctx, v)) return describe_array(ctx, refs, v, deep);
  return describe_object(ctx, refs, v, deep);
}

JSValue describe_members(JSContext* ctx, reference_registry& refs, JSValueConst v) {
  if (!JS_IsObject(v)) return JS_UNDEFINED;
  if (is_array(ctx, v)) {
    int64_t length = 0;
    if (JS_GetLength64(ctx, v, &length) < 0) throw exec_exception();
    return describe_elements(ctx, refs, v, length);
  }
  hvalue out = hvalue::adopt(checked(JS_NewObject(ctx)));
  describe_properties(ctx, refs, v, out.get());
  return out.dup(ctx);
}

}  // namespace qjs
