// The call and argument services of the bindings: calls of fixed shape from native
// code, typed readers of a parameter object's properties with their defaults, and integer
// arrays both ways. A property whose getter throws keeps its error pending for the caller.
#include "html/dom/element.h"
#include "html/css/length.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {

// The event object is made for this one call. The local hvalue owns its reference until the call
// is over, also when it leaves by an exception, and argv only borrows it.
hvalue xcontext::call_with_event(JSValueConst fn, JSValueConst self, html::event& e) {
  hvalue event = hvalue::adopt(make_event_object(ctx_, e));
  JSValue argv[] = {event.get()};
  return hvalue::adopt(checked_call(fn, self, 1, argv));
}

hvalue xcontext::call_plain(JSValueConst fn, JSValueConst self) {
  return hvalue::adopt(checked_call(fn, self, 0, nullptr));
}

bool xcontext::call_predicate(JSValueConst fn, html::element* e, const tool::value& v) {
  hvalue self = hvalue::adopt(element_to_js(ctx_, e));
  hvalue argument = hvalue::adopt(any_kept_value_to_js(ctx_, v));
  JSValue argv[] = {argument.get()};
  hvalue result = hvalue::adopt(checked_call(fn, self.get(), 1, argv));
  // JS_ToBool answers -1 for an exception, so the test against 0 counts only a truthy result as
  // yes.
  return JS_ToBool(ctx_, result.get()) > 0;
}

bool xcontext::call_with_flag_and_number(JSValueConst fn, JSValueConst self, bool flag, float n) {
  // Booleans and numbers carry no reference count, so these two arguments need no hvalue to
  // release them.
  JSValue argv[] = {JS_NewBool(ctx_, flag), number_to_js(double(n))};
  hvalue result = hvalue::adopt(checked_call(fn, self, 2, argv));
  return JS_ToBool(ctx_, result.get()) > 0;
}

// A missing property and one set to undefined both come back as an empty hvalue, which the typed
// readers below take as the sign to use their default. Null is a value and goes on to the
// conversion.
hvalue xcontext::get_prop(JSValueConst obj, const char* name) {
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx_, obj, name));
  if (JS_IsException(v.get())) throw exec_exception();
  return JS_IsUndefined(v.get()) ? hvalue() : v;
}

int32_t xcontext::get_int_prop(JSValueConst obj, const char* name) {
  hvalue v = get_prop(obj, name);
  int32_t i = not_set;
  // Nonzero means the conversion itself threw, as for a Symbol; that error is dropped and the
  // property counts as not set. Otherwise script rules apply: "12" gives 12, null gives 0, and
  // 4294967297 wraps to 1.
  if (!v.is_empty() && JS_ToInt32(ctx_, &i, v.get())) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    return not_set;
  }
  return i;
}

int32_t xcontext::get_type_prop(JSValueConst obj, int32_t missing) {
  hvalue v = get_prop(obj, "type");
  return v.is_empty() ? missing : js_to_int(ctx_, v.get());
}

tool::ustring xcontext::get_wstring_prop(JSValueConst obj, const char* name, const char16_t* missing) {
  hvalue v = get_prop(obj, name);
  return v.is_empty() ? tool::ustring(missing) : js_to_wstring(ctx_, v.get());
}

tool::ustring xcontext::get_wstring_prop_or(JSValueConst obj, const char* name, const tool::ustring& missing) {
  hvalue v = get_prop(obj, name);
  return v.is_empty() ? missing : js_to_wstring(ctx_, v.get());
}

html::length xcontext::get_length_prop(JSValueConst obj, const char* name, const html::length& missing) {
  hvalue v = get_prop(obj, name);
  return v.is_empty() ? missing : js_to_length(ctx_, v.get());
}

JSValue xcontext::int_array_to_js(const tool::array<int32_t>& items) {
  JSValue array = JS_NewArray(ctx_);
  // JS_SetPropertyUint32 takes over the value it is given, so only the array's reference is left
  // for the caller to own.
  for (size_t i = 0; i < items.length(); ++i) JS_SetPropertyUint32(ctx_, array, uint32_t(i), JS_NewInt32(ctx_, items[i]));
  return array;
}

tool::array<int32_t> xcontext::js_to_int_array(JSValueConst v) {
  // A revoked proxy makes JS_IsArray answer -1 with an error pending; it is cleared so that the
  // type error replaces it.
  if (JS_IsArray(ctx_, v) <= 0) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    throw om::type_error("Array expected");
  }
  hvalue length = hvalue::adopt(JS_GetPropertyStr(ctx_, v, "length"));
  // A proxy of an array passes the check above, yet its trap can still throw here.
  if (JS_IsException(length.get())) {
    JS_FreeValue(ctx_, JS_GetException(ctx_));
    throw om::type_error("int expected");
  }
  int32_t count = js_to_int(ctx_, length.get());
  tool::array<int32_t> out;
  // The temporary hvalue lives to the end of the full expression, so the item stays alive while it
  // is converted. A count of zero or less gives an empty array.
  for (int32_t i = 0; i < count; ++i) out.push(js_to_int(ctx_, hvalue::adopt(JS_GetPropertyUint32(ctx_, v, uint32_t(i))).get()));
  return out;
}

}  // namespace qjs
