// Conversions and option readers of the bindings. Every value fetched is released; a refusal is
// an om::type_error, which the binding that called turns into a script TypeError.
#include "xdomjs/dom/binding_conversions.h"

#include <algorithm>
#include <limits>

#include "html/dom/element.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// A conversion that throws leaves its exception pending; the refusal replaces it.
[[noreturn]] void refuse(JSContext* ctx, const char* message) {
  // JS_GetException clears the pending exception and hands over its reference, which has to be
  // released.
  JS_FreeValue(ctx, JS_GetException(ctx));
  throw om::type_error(message);
}

uint32_t array_length(JSContext* ctx, JSValueConst v) {
  // JS_IsArray gives 0 for a non-array and -1, with an exception pending, for a revoked proxy;
  // both are refused.
  if (JS_IsArray(ctx, v) <= 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("Array expected");
  }
  hvalue length = hvalue::adopt(JS_GetPropertyStr(ctx, v, "length"));
  if (JS_IsException(length.get())) refuse(ctx, "int expected");
  // js_to_int wraps to 32 bits, so a length from 2147483648 up turns negative and counts as 0:
  // 4294967295 becomes -1, then 0.
  return uint32_t(std::max(js_to_int(ctx, length.get()), 0));
}

// The property, or the empty holder when it is undefined; a getter that throws is a refusal of
// the reader's kind.
hvalue option(JSContext* ctx, const char* name, JSValueConst options, const char* refusal) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, options, name));
  if (JS_IsException(v.get())) refuse(ctx, refusal);
  return JS_IsUndefined(v.get()) ? hvalue() : v;
}

// Whether a property name is an index below the length ("0", "17"; never "017" or "1.5").
bool is_index_below(JSContext* ctx, JSAtom name, uint32_t length, uint32_t& index) {
  hvalue text = hvalue::adopt(JS_AtomToValue(ctx, name));
  size_t count = 0;
  const char* digits = JS_IsString(text.get()) ? JS_ToCStringLen(ctx, &count, text.get()) : nullptr;
  if (!digits) return false;
  uint64_t n = 0;
  // Ten digits hold every 32-bit index and cannot overflow the 64-bit n. The result is kept in ok
  // rather than returned at once, because digits must still be freed.
  bool ok = count > 0 && count <= 10 && (count == 1 || digits[0] != '0');
  for (size_t i = 0; ok && i < count; ++i) {
    ok = digits[i] >= '0' && digits[i] <= '9';
    n = n * 10 + uint64_t(digits[i] - '0');
  }
  JS_FreeCString(ctx, digits);
  index = uint32_t(n);
  // Compares the 64-bit n, not the narrowed index: 4294967296 would narrow to 0 but is below no
  // uint32_t length. The caller may use index only when this is true.
  return ok && n < length;
}

// Visits the items of an array in index order. An array whose length is far beyond what it
// holds is read by its own index properties, so that a huge "length" costs only its items.
template <class Visit>
void for_each_array_item(JSContext* ctx, JSValueConst v, uint32_t length, Visit&& visit) {
  constexpr uint32_t dense_limit = 1u << 16;
  // Up to 65536 slots are read one by one, and a hole normally reaches visit as undefined; the
  // longer path below skips holes.
  if (length <= dense_limit) {
    for (uint32_t i = 0; i < length; ++i) {
      hvalue item = hvalue::adopt(JS_GetPropertyUint32(ctx, v, i));
      // Unlike refuse, this leaves the getter's own exception pending, and guarded then passes it
      // to script.
      if (JS_IsException(item.get())) throw exec_exception();
      visit(item.get());
    }
    return;
  }
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  // The mask also brings names such as "length", which is_index_below drops.
  if (JS_GetOwnPropertyNames(ctx, &names, &count, v, JS_GPN_STRING_MASK) < 0) throw exec_exception();
  tool::array<uint32_t> indexes;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t index;
    if (is_index_below(ctx, names[i].atom, length, index)) indexes.push(index);
    JS_FreeAtom(ctx, names[i].atom);
  }
  // The names and their atoms are all released before the first item is read, since reading one
  // can throw.
  js_free(ctx, names);
  // A proxy around an array may list its keys in any order.
  std::sort(indexes.begin(), indexes.end());
  for (uint32_t index : indexes) {
    hvalue item = hvalue::adopt(JS_GetPropertyUint32(ctx, v, index));
    if (JS_IsException(item.get())) throw exec_exception();
    visit(item.get());
  }
}

}  // namespace

double js_to_number(JSContext* ctx, JSValueConst v) {
  double d = 0;
  // Symbols and objects whose valueOf throws are refused; undefined is not, and becomes NaN.
  if (JS_ToFloat64(ctx, &d, v)) refuse(ctx, "number expected");
  return d;
}

// Follows ECMAScript's ToInt32, which cuts fractions and wraps: 1.9 gives 1, 4294967297 gives 1,
// and NaN or undefined gives 0.
int32_t js_to_int(JSContext* ctx, JSValueConst v) {
  int32_t i = 0;
  if (JS_ToInt32(ctx, &i, v)) refuse(ctx, "int expected");
  return i;
}

tool::array<float> js_to_float_array(JSContext* ctx, JSValueConst v) {
  uint32_t length = array_length(ctx, v);
  tool::array<float> out;
  out.resize(length);
  // The length is read once, so an item that a getter removes on the way reads as undefined and is
  // stored as NaN.
  for (uint32_t i = 0; i < length; ++i)
    out[i] = float(js_to_number(ctx, hvalue::adopt(JS_GetPropertyUint32(ctx, v, i)).get()));
  return out;
}

JSValue float_array_to_js(JSContext* ctx, tool::slice<float> items) {
  JSValue array = JS_NewArray(ctx);
  for (uint32_t i = 0; i < items.length; ++i) JS_SetPropertyUint32(ctx, array, i, number_to_js(items[i]));
  return array;
}

// Tries a point, a size, a number and an array of two, in that order: 5 gives (5, 5), [3, 4] gives
// (3, 4), and a size of 20 by 10 gives (20, 10). The string "5" is refused, as is an array of any
// other length.
gool::pointf js_to_point(JSContext* ctx, JSValueConst v) {
  gool::pointf p;
  if (point_of(v, p)) return p;
  gool::sizef s;
  if (size_of(v, s)) return {s.width, s.height};
  if (JS_IsNumber(v)) {
    auto d = float(js_to_number(ctx, v));
    return {d, d};
  }
  if (JS_IsArray(ctx, v) > 0) {
    tool::array<float> items = js_to_float_array(ctx, v);
    if (items.length() == 2) return {items[0], items[1]};
  }
  throw om::type_error("Cannot coerce the value to point");
}

bool is_event_handler(JSContext* ctx, JSValueConst v) {
  if (JS_IsFunction(ctx, v)) return true;
  if (!JS_IsObject(v)) return false;
  JSAtom name = JS_NewAtom(ctx, "handleEvent");
  // Looks along the prototype chain too, and tests that the property is present, not that it can
  // be called.
  int has = JS_HasProperty(ctx, v, name);
  JS_FreeAtom(ctx, name);
  // A proxy whose trap throws counts as no handler; the exception is dropped because the caller
  // learns just yes or no.
  if (has < 0) JS_FreeValue(ctx, JS_GetException(ctx));
  return has > 0;
}

float xcontext::float_option(const char* name, JSValueConst options, float missing) {
  hvalue v = option(ctx_, name, options, "number expected");
  // Null is not missing here: it converts to 0.
  return v.is_empty() ? missing : float(js_to_number(ctx_, v.get()));
}

int32_t xcontext::int_option(const char* name, JSValueConst options) {
  hvalue v = option(ctx_, name, options, "int expected");
  return v.is_empty() ? 0 : js_to_int(ctx_, v.get());
}

int32_t xcontext::alignment_option(JSValueConst options, int32_t missing) {
  hvalue v = option(ctx_, "alignment", options, "int expected");
  return v.is_empty() ? missing : js_to_int(ctx_, v.get());
}

float xcontext::float_option_or_infinity(const char* name, JSValueConst options) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx_, options, name));
  if (JS_IsException(v.get())) JS_FreeValue(ctx_, JS_GetException(ctx_));
  double d = 0;
  // Stricter than float_option: a string such as "5", or null, is not converted but gives
  // infinity.
  if (!JS_IsNumber(v.get()) || JS_ToFloat64(ctx_, &d, v.get())) return std::numeric_limits<float>::infinity();
  return float(d);
}

int32_t xcontext::int_option_or_minus_one(const char* name, JSValueConst options) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx_, options, name));
  int32_t i = -1;
  // Null counts as missing here, where int_option reads it as 0.
  if (JS_IsException(v.get()) || JS_IsUndefined(v.get()) || JS_IsNull(v.get()) || JS_ToInt32(ctx_, &i, v.get())) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    // Not i, which a failed JS_ToInt32 may have overwritten.
    return -1;
  }
  return i;
}

tool::string xcontext::utf8_option(const char* name, JSValueConst options, tool::chars missing) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx_, options, name));
  if (JS_IsException(v.get())) JS_FreeValue(ctx_, JS_GetException(ctx_));
  // The default stands in for undefined and for a getter that throws; null still goes to
  // js_to_string.
  if (JS_IsUndefined(v.get()) || JS_IsException(v.get())) return tool::string(missing);
  return js_to_string(ctx_, v.get());
}

tool::ustring xcontext::text_option(const char* name, JSValueConst options, tool::wchars missing) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx_, options, name));
  if (JS_IsException(v.get())) JS_FreeValue(ctx_, JS_GetException(ctx_));
  if (JS_IsUndefined(v.get()) || JS_IsException(v.get())) return tool::ustring(missing);
  return js_to_wstring(ctx_, v.get());
}

tool::array<tool::ustring> xcontext::js_array_to_wstrings(JSValueConst v) {
  uint32_t length = array_length(ctx_, v);
  tool::array<tool::ustring> out;
  for (uint32_t i = 0; i < length; ++i) out.push(js_to_wstring(ctx_, hvalue::adopt(JS_GetPropertyUint32(ctx_, v, i)).get()));
  return out;
}

tool::array<tool::ustring> xcontext::js_to_wstring_array(js_args args) {
  tool::array<tool::ustring> out;
  for (JSValueConst a : args) out.push(js_to_wstring(ctx_, a));
  return out;
}

bool xcontext::collect_nodes(JSValueConst v, node_collector& out) {
  // Tested ahead of array_length, which would throw: a non-array is merely reported as false.
  if (JS_IsArray(ctx_, v) <= 0) return false;
  for_each_array_item(ctx_, v, array_length(ctx_, v), [&](JSValueConst item) {
    // Without an owning context no vnode can be built, but items that already are nodes are still
    // collected below.
    if (qjs::context* c = owner(); c && is_vnode(ctx_, item)) {
      // A fragment's children would go into the parent at once: they are kept in order here.
      bool fragment = vnode_is_fragment(ctx_, item);
      vnode_builder builder(*c, item, fragment ? nullptr : out.parent);
      if (html::element_handle made = builder.build())
        out.nodes.push(html::node_handle(made.ptr()));
      else
        for (const html::node_handle& n : builder.nodes) out.nodes.push(n);
    } else if (html::node* n = node_of(ctx_, item)) {
      out.nodes.push(html::node_handle(n));
    }
  });
  // Says that v was an array, not that anything was found: items that are neither vnodes nor nodes
  // are passed over.
  return true;
}

JSValue xcontext::wrap_rect(const gool::rectf& box) {
  return new_rect_object(ctx_, box);
}

JSValue xcontext::wrap_native_of_class(const html::length& l) { return new_length_object(ctx_, l); }

hvalue xcontext::call_with_element(JSValueConst fn, html::element* e) {
  // The holder keeps the wrapper through the call and releases it even if checked_call throws.
  hvalue self = hvalue::adopt(element_to_js(ctx_, e));
  return hvalue::adopt(checked_call(fn, self.get(), 0, nullptr));
}

bool xcontext::call_with_element_number(JSValueConst fn, html::element* e, double n) {
  hvalue self = hvalue::adopt(element_to_js(ctx_, e));
  // A number carries no reference count, so it needs no holder.
  JSValue argv[] = {number_to_js(n)};
  hvalue result = hvalue::adopt(checked_call(fn, self.get(), 1, argv));
  // A callback that returns nothing gives false.
  return JS_ToBool(ctx_, result.get()) > 0;
}

hvalue xcontext::call_listener(JSValueConst fn, JSValueConst self, html::event& e, html::element* handler_element) {
  hvalue event = hvalue::adopt(make_event_object(ctx_, e));
  hvalue handler = hvalue::adopt(element_to_js(ctx_, handler_element));
  // The array merely borrows both values; the holders above own them until the call is over.
  JSValue argv[] = {event.get(), handler.get()};
  return hvalue::adopt(checked_call(fn, self, 2, argv));
}

// Passes the event alone, where call_listener adds the handler's element as a second argument.
hvalue xcontext::call_event_handler(JSValueConst fn, JSValueConst self, html::event& e) {
  hvalue event = hvalue::adopt(make_event_object(ctx_, e));
  JSValue argv[] = {event.get()};
  return hvalue::adopt(checked_call(fn, self, 1, argv));
}

bool xcontext::call_with_flag(JSValueConst fn, bool flag) {
  JSValue argv[] = {JS_NewBool(ctx_, flag)};
  hvalue result = hvalue::adopt(checked_call(fn, JS_UNDEFINED, 1, argv));
  return JS_ToBool(ctx_, result.get()) > 0;
}

}  // namespace qjs
