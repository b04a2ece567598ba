// The mapping between tool::value and script values. Text stays UTF-8 between the engine and
// these functions; integers that fit 32 bits always travel as script integers.
#include "xdomjs/runtime/value_conversion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

#include "tool/script_expando.h"
#include "tool/unicode/utf8.h"
#include "tool/value/value_objects.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/signal.h"
#include "xdomjs/values/brush_class.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/path_class.h"
#include "xdomjs/values/text_class.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

// Each direction has a private recursive switch: to_value goes by the script value's tag and to_js
// by the engine value's type, with thin public entries that start both at depth 0. Plain script
// arrays, functions and unrecognised objects are not walked but held in a script_proxy, which
// to_js unwraps to the same object; engine arrays and maps are copied item by item into new script
// objects. The depth passed along bounds the recursion. Failures leave in two ways: code that
// yields a JSValue returns JS_EXCEPTION with the error pending, while code that yields an engine
// value throws an om error or returns an error string.
constexpr int64_t ticks_per_ms = 10000;

tool::ustring utf8_to_wide(const char* text, size_t length) {
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text), length));
}

// A string's characters as the engine keeps them: 8-bit (Latin-1) or 16-bit.
struct string_chars {
  // Borrowed from the script string, so the pointer is good only while that string is alive. It
  // stays null when the value could not be read as a string, which js_wchars relies on.
  const void* chars = nullptr;
  uint32_t count = 0;
  JS_BOOL wide = 0;
};

bool read_string_chars(JSValueConst v, string_chars& out) { return JS_GetStringChars(v, &out.chars, &out.count, &out.wide); }

// Latin-1 bytes equal their code points, so widening is a plain copy. The bytes must be read as
// unsigned: 0xE9 has to become 0x00E9, and a signed char would give 0xFFE9. The caller provides
// room for s.count characters.
void widen_latin1(const string_chars& s, char16_t* out) {
  const auto* latin1 = static_cast<const uint8_t*>(s.chars);
  std::copy(latin1, latin1 + s.count, out);
}

// The display text of a symbol: its description.
tool::string symbol_description(JSContext* ctx, JSValueConst v) {
  JSValue description = JS_GetPropertyStr(ctx, v, "description");
  tool::string out;
  // A symbol made without a description has undefined here and gives empty text.
  if (JS_IsString(description)) {
    size_t length = 0;
    const char* text = JS_ToCStringLen(ctx, &length, description);
    if (text) out = tool::string(text, length);
    JS_FreeCString(ctx, text);
  }
  JS_FreeValue(ctx, description);
  return out;
}

// The UTF-8 text of the script string conversion, or null with nothing pending.
const char* to_cstring(JSContext* ctx, JSValueConst v, size_t& length) {
  const char* text = JS_ToCStringLen(ctx, &length, v);
  if (!text) JS_FreeValue(ctx, JS_GetException(ctx));
  return text;
}

tool::value error_string(JSContext* ctx, JSValueConst error) {
  tool::ustring text = js_to_wstring(ctx, hvalue::adopt(JS_GetPropertyStr(ctx, error, "message")).get());
  hvalue stack = hvalue::adopt(JS_GetPropertyStr(ctx, error, "stack"));
  // An absent or empty stack is skipped, and so is a failed test, which is negative. Otherwise the
  // result is the message, a line break and the stack.
  if (JS_ToBool(ctx, stack.get()) > 0) {
    text.append(u'\n');
    text.append(js_to_wstring(ctx, stack.get()));
  }
  // The string_error unit is what sets this apart from ordinary text: string_to_js throws such a
  // value as a TypeError when it goes back to a script.
  return tool::value::make_string_shared(text, tool::value::string_error);
}

// Row 8: the pending exception, taken out of the runtime.
tool::value pending_exception(JSContext* ctx) {
  // JS_GetException clears the pending error and hands over its reference, so adopt takes it
  // without adding another.
  hvalue thrown = hvalue::adopt(JS_GetException(ctx));
  if (JS_IsError(ctx, thrown.get())) return error_string(ctx, thrown.get());
  return tool::value::make_error("exception");
}

// False for a time value the ticks cannot hold: a Date spans far more years than they do.
bool date_value(double ms, tool::value& out) {
  // An invalid Date holds NaN, and converting NaN to an integer is undefined, so this test must
  // come before the cast.
  if (!std::isfinite(ms)) return false;
  int64_t ticks;
  // Both steps are checked. The largest script Date, 8.64e15 ms, survives the addition, but times
  // 10000 it is about 8.64e19, beyond the 64-bit limit of about 9.22e18, so false is returned.
  if (__builtin_add_overflow(int64_t(ms), unix_epoch_ms_since_1601, &ticks) ||
      __builtin_mul_overflow(ticks, ticks_per_ms, &ticks))
    return false;
  out = tool::value::make_date(ticks, date_units_utc);
  return true;
}

// Objects of the value classes carry their own tool::value; node objects their node, Image,
// Path and Brush objects their image, path or brush, Text objects their layout and Asset
// objects their asset, each with a reference.
// The element an object stands for: a state or Style object's.
tool::resource* standing_element(JSValueConst v) {
  if (tool::resource* e = payload_of(v, dom_class::element_state)) return e;
  return payload_of(v, dom_class::style);
}

// Tries one class after another and writes out only on a match. False tells object_to_value to
// wrap the object in a proxy instead.
bool class_value(JSContext* ctx, JSValueConst v, tool::value& out) {
  duration_value d;
  angle_value a;
  uint32_t color;
  if (const html::length* l = length_record(v)) {
    out = l->to_value();
  } else if (duration_of(v, d)) {
    out = duration_to_value(d);
  } else if (angle_of(v, a)) {
    out = angle_to_value(a);
  } else if (color_of(v, color)) {
    out = tool::value::make_color(color);
  } else if (signal* s = signal_of(v)) {
    out = tool::value::make_resource(s);
  } else if (gool::path* p = path_of(v)) {
    out = tool::value::make_resource(p);
  } else if (gool::brush* b = brush_of(v)) {
    out = tool::value::make_resource(b);
  } else if (html::node* n = node_of(ctx, v)) {
    out = tool::value::make_resource(n);
  } else if (tool::resource* carried = standing_element(v)) {
    out = tool::value::make_resource(carried);
  } else if (trovex::om::iasset* a = asset_of(v)) {
    out = tool::value::make_asset(a);
  } else if (html::request* r = request_of(v) ? request_of(v) : response_request_of(v)) {
    out = tool::value::make_resource(r);
  } else if (image_payload* image = image_of(v); image && image->image) {
    out = tool::value::make_resource(image->image.ptr());
  } else if (gool::text_layout* t = text_layout_of(v)) {
    out = tool::value::make_resource(t);
  } else {
    return false;
  }
  return true;
}

bool is_byte_buffer(JSContext* ctx, JSValueConst v) {
  if (JS_GetTypedArrayKind(v) >= 0) return true;
  tool::string name = js_type_name(ctx, v);
  return name == "ArrayBuffer" || name == "SharedArrayBuffer";
}

// The units number records what kind of object is held. The calls in object_to_value pass 0 for an
// array, 4 for a function, 6 for a byte buffer and 1 for other objects.
tool::value proxy_value(JSContext* ctx, JSValueConst v, uint32_t units) {
  return tool::value::make_object(new script_proxy(ctx, v), units);
}

// Declared early because the conversion is recursive: to_value calls object_to_value, which calls
// tagged_array_value, which calls to_value for each item with depth + 1.
tool::value to_value(JSContext* ctx, JSValueConst v, int depth);

// Row 9: the script form of a CSS function value, an array with a "tag". Tagged arrays inside
// it convert the same way, so a cycle among them ends at the depth bound.
tool::value tagged_array_value(JSContext* ctx, JSValueConst array, JSValueConst tag, int depth) {
  if (script_proxy::nested_too_deeply(size_t(depth))) throw om::range_error("data nested too deeply to convert");
  tool::string name = js_to_string(ctx, tag);
  tool::value items = tool::value::make_array(0);
  int64_t length = 0;
  if (JS_GetLength64(ctx, array, &length)) {
    // The script error is dropped before the C++ exception replaces it, so that two errors are not
    // in flight at once.
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  for (int64_t i = 0; i < length; ++i)
    items.push(to_value(ctx, hvalue::adopt(JS_GetPropertyUint32(ctx, array, uint32_t(i))).get(), depth + 1));
  tool::slice<tool::value> list = items.array_items();
  // A single string tagged "url" becomes a URL string, not a call: ["a.png"] with the tag "url"
  // gives a.png with the unit string_url. With two items, or one that is not a string, it stays a
  // function value named url.
  if (name == "url" && list.length == 1 && list[0].is_string())
    return tool::value::make_string_shared(list[0].get_string(), tool::value::string_url);
  auto* call = new tool::function_value();
  call->name = utf8_to_wide(name.c_str(), name.length());
  for (const tool::value& item : list) call->items.push_value(item);
  return tool::value::make_function(call);
}

tool::value object_to_value(JSContext* ctx, JSValueConst v, int depth) {
  // A revoked proxy, or one nested past the engine's stack, throws from the array test.
  int array = JS_IsArray(ctx, v);
  // The negative result must be handled before the plain truth test below, which would take -1 for
  // an array.
  if (array < 0) return pending_exception(ctx);
  if (array) {
    hvalue tag = hvalue::adopt(JS_GetPropertyStr(ctx, v, "tag"));
    if (JS_IsException(tag.get())) return pending_exception(ctx);
    // Any tag other than undefined selects the function form, null included. An untagged array is
    // wrapped whole, so its items are not read here.
    if (!JS_IsUndefined(tag.get())) return tagged_array_value(ctx, v, tag.get(), depth);
    return proxy_value(ctx, v, 0);
  }
  if (JS_IsFunction(ctx, v)) return proxy_value(ctx, v, 4);
  if (is_byte_buffer(ctx, v)) return proxy_value(ctx, v, 6);
  if (JS_IsError(ctx, v)) return error_string(ctx, v);
  double ms = 0;
  tool::value out;
  // A Date outside the tick range is not an error: it falls through to the class tests and is
  // finally kept as a proxy, which preserves the exact script object.
  if (JS_GetDateValue(v, &ms) && date_value(ms, out)) return out;
  if (class_value(ctx, v, out)) return out;
  return proxy_value(ctx, v, 1);
}

// The keyword survives only as text. A script that hands "none" back gives an ordinary string,
// since to_value makes a null value only from script null.
JSValue null_to_js(JSContext* ctx, uint32_t keyword) {
  switch (keyword) {
    case tool::value::null_cancel: return JS_NewString(ctx, "cancel");
    case tool::value::null_none: return JS_NewString(ctx, "none");
    case tool::value::null_auto: return JS_NewString(ctx, "auto");
    case tool::value::null_inherit: return JS_NewString(ctx, "inherit");
    default: return JS_NULL;
  }
}

JSValue string_to_js(JSContext* ctx, const tool::value& v) {
  if (v.units() == tool::value::string_error) {
    tool::string text = tool::string::construct_from_wide(v.get_chars());
    // The text goes in as an argument of "%s", so a percent sign in the message is not read as a
    // format. The call returns JS_EXCEPTION, which makes the whole conversion fail.
    return JS_ThrowTypeError(ctx, "%s", text.c_str());
  }
  // These kinds reach scripts in their CSS notation: a URL string holding a.png becomes
  // "url(a.png)". The result is a plain script string, so the unit is not restored on the way
  // back.
  const char16_t* wrapper = nullptr;
  switch (v.units()) {
    case tool::value::string_url: wrapper = u"url("; break;
    case tool::value::string_selector: wrapper = u"selector("; break;
    case tool::value::string_path: wrapper = u"path("; break;
    case tool::value::string_icon: wrapper = u"icon("; break;
    default: return wstring_to_js(ctx, v.get_chars());
  }
  tool::ustring text(wrapper);
  text.append(v.get_chars());
  text.append(u')');
  return wstring_to_js(ctx, text);
}

JSValue to_js(JSContext* ctx, const tool::value& v, int depth);

// Arrays and maps nest through here, so data nested past the bound (or cyclic) ends in a
// RangeError instead of recursing without end.
JSValue item_to_js(JSContext* ctx, const tool::value& item, int depth) {
  // This side reports the bound as a pending script error, where tagged_array_value throws a C++
  // one; array_to_js and map_to_js pass the JS_EXCEPTION up.
  if (script_proxy::nested_too_deeply(size_t(depth))) return JS_ThrowRangeError(ctx, "%s", "data nested too deeply to convert");
  return to_js(ctx, item, depth + 1);
}

JSValue array_to_js(JSContext* ctx, const tool::value& v, int depth) {
  JSValue array = JS_NewArray(ctx);
  uint32_t index = 0;
  for (const tool::value& item : v.array_items()) {
    JSValue converted = item_to_js(ctx, item, depth);
    if (JS_IsException(converted) || JS_IsException(array)) {
      // Freeing the array also releases the items already stored in it. The error stays pending
      // for the caller.
      JS_FreeValue(ctx, array);
      return JS_EXCEPTION;
    }
    // The setter takes over the reference to converted, so it must not be freed here.
    JS_SetPropertyUint32(ctx, array, index++, converted);
  }
  return array;
}

JSValue map_to_js(JSContext* ctx, const tool::value& v, int depth) {
  JSValue obj = JS_NewObject(ctx);
  tool::function_value* map = v.get_function();
  // A map value without storage gives an empty object, and a failed allocation is returned as the
  // exception it already is.
  if (!map || JS_IsException(obj)) return obj;
  for (const auto& pair : map->items.items()) {
    JSValue item = item_to_js(ctx, pair.val, depth);
    if (JS_IsException(item)) {
      JS_FreeValue(ctx, obj);
      return JS_EXCEPTION;
    }
    tool::string key = tool::value::to_utf8(pair.key);
    // The property takes over item, as in array_to_js. If two keys have the same text, the later
    // one replaces the earlier.
    JS_SetPropertyStr(ctx, obj, key.c_str(), item);
  }
  return obj;
}

JSValue date_to_js(JSContext* ctx, const tool::value& v) {
  // The inverse of date_value, in reverse order: ticks to milliseconds first, then the shift to
  // the Unix epoch. The integer division drops what is finer than a millisecond: 12345678 ticks
  // count as 1234 ms.
  return JS_NewDate(ctx, double(v.raw_int() / ticks_per_ms - unix_epoch_ms_since_1601));
}

JSValue bytes_to_js(JSContext* ctx, const tool::value& v) {
  tool::bytes data = v.get_bytes();
  // The script gets its own copy, so writing to the buffer does not alter the engine's value.
  return JS_NewArrayBufferCopy(ctx, data.start, data.length);
}

JSValue held_object_to_js(JSContext* ctx, const tool::value& v) {
  auto* proxy = dynamic_cast<script_proxy*>(v.get_object());
  // The cast gives null for an object that is not a script_proxy. A proxy that is no longer live
  // has nothing to hand out, so both cases read as undefined.
  if (!proxy || !proxy->is_live()) return JS_UNDEFINED;
  // The caller receives a reference of its own, while the proxy keeps the one it holds.
  return JS_DupValue(ctx, proxy->held());
}

// A resource reaches scripts through its script-expando part (a native functor holder as a
// NativeFunctor object, an element as its script object); without one it is the void word.
JSValue resource_to_js(JSContext* ctx, const tool::value& v) {
  tool::resource* r = v.get_resource();
  void* part = nullptr;
  JSValue out = JS_UNDEFINED;
  if (!r || !r->query_by_type_name(tool::chars("script_expando.tool"), &part) || !part) return out;
  // On failure undefined is returned outright, whatever the call may have left in out.
  if (!static_cast<tool::script_expando_interface*>(part)->get_script_object(ctx, &out)) return JS_UNDEFINED;
  return out;
}

tool::value to_value(JSContext* ctx, JSValueConst v, int depth) {
  switch (JS_VALUE_GET_TAG(v)) {
    case JS_TAG_INT: return tool::value::make_int(JS_VALUE_GET_INT(v));
    case JS_TAG_UNDEFINED:
    case JS_TAG_UNINITIALIZED: return tool::value();
    case JS_TAG_NULL: return tool::value::make_null();
    case JS_TAG_BOOL: return tool::value::make_bool(JS_VALUE_GET_BOOL(v));
    // A BigInt stays a 64-bit integer and comes back from to_js as a BigInt, so the two number
    // kinds do not mix on a round trip.
    case JS_TAG_BIG_INT: return tool::value::make_int64(js_to_int64(ctx, v));
    case JS_TAG_STRING: return tool::value::make_string_shared(js_to_wstring(ctx, v));
    case JS_TAG_FLOAT64: return tool::value::make_float(JS_VALUE_GET_FLOAT64(v));
    case JS_TAG_EXCEPTION: return pending_exception(ctx);
    case JS_TAG_OBJECT: return object_to_value(ctx, v, depth);
    default: return tool::value::make_string_shared(js_to_wstring(ctx, v));
  }
}

JSValue to_js(JSContext* ctx, const tool::value& v, int depth) {
  switch (v.type()) {
    case tool::value::t_undefined: return JS_UNDEFINED;
    case tool::value::t_null: return null_to_js(ctx, v.units());
    case tool::value::t_bool: return JS_NewBool(ctx, v.raw_int() != 0);
    case tool::value::t_int: return JS_NewInt32(ctx, int32_t(v.raw_int()));
    // A whole float becomes a script integer, so 2.0 sent to a script and back returns as t_int,
    // not t_float.
    case tool::value::t_float: return number_to_js(v.get_double());
    case tool::value::t_string: return string_to_js(ctx, v);
    case tool::value::t_date: return date_to_js(ctx, v);
    case tool::value::t_int64: return JS_NewBigInt64(ctx, v.raw_int());
    case tool::value::t_length: {
      html::length l;
      l.from_value(v, html::length::mode_number);
      return new_length_object(ctx, l);
    }
    case tool::value::t_array: return array_to_js(ctx, v, depth);
    case tool::value::t_map: return map_to_js(ctx, v, depth);
    case tool::value::t_bytes: return bytes_to_js(ctx, v);
    case tool::value::t_object: return held_object_to_js(ctx, v);
    case tool::value::t_resource: return resource_to_js(ctx, v);
    case tool::value::t_asset: return asset_to_js(ctx, v.get_asset());
    case tool::value::t_duration: return new_duration_object(ctx, duration_from_value(v));
    case tool::value::t_angle: return new_angle_object(ctx, {v.units(), float(v.raw_double())});
    case tool::value::t_color: return new_color_object(ctx, uint32_t(v.bits()));
    // Kinds without a case above go out as their text.
    default: return wstring_to_js(ctx, v.to_string());
  }
}

}  // namespace

tool::value any_js_to_value(JSContext* ctx, JSValueConst v) { return to_value(ctx, v, 0); }

JSValue value_to_js(JSContext* ctx, tool::value v) { return to_js(ctx, v, 0); }

JSValue any_kept_value_to_js(JSContext* ctx, const tool::value& v) { return to_js(ctx, v, 0); }

JSValue number_to_js(double d) {
  // The range test comes first because casting a double outside the 32-bit range is undefined. NaN
  // fails both comparisons and stays a float.
  if (d >= INT32_MIN && d <= INT32_MAX) {
    auto i = int32_t(d);
    // Comparing bits rather than values keeps negative zero a float: -0.0 casts to 0, whose bits
    // differ in the sign. 3.0 matches and becomes the integer 3, while 2.5 casts to 2 and does
    // not.
    if (std::bit_cast<uint64_t>(double(i)) == std::bit_cast<uint64_t>(d)) return JS_MKVAL(JS_TAG_INT, i);
  }
  return __JS_NewFloat64(nullptr, d);
}

tool::string js_to_string(JSContext* ctx, JSValueConst v) {
  // Symbols are taken first because the script string conversion throws a TypeError for them.
  if (JS_IsSymbol(v)) return symbol_description(ctx, v);
  size_t length = 0;
  const char* text = to_cstring(ctx, v, length);
  // An object whose own conversion throws still yields text, and to_cstring has already cleared
  // the error, so callers need no check.
  if (!text) return tool::string("[object]");
  tool::string out(text, length);
  JS_FreeCString(ctx, text);
  return out;
}

tool::ustring js_to_wstring(JSContext* ctx, JSValueConst v) {
  // A string's own characters are taken as they are: no UTF-8 round trip.
  string_chars s;
  if (read_string_chars(v, s)) {
    if (s.wide) return tool::ustring(static_cast<const char16_t*>(s.chars), s.count);
    tool::ustring out;
    if (out.set_length(s.count, false)) widen_latin1(s, out.head());
    return out;
  }
  if (JS_IsSymbol(v)) {
    tool::string description = symbol_description(ctx, v);
    return utf8_to_wide(description.c_str(), description.length());
  }
  size_t length = 0;
  const char* text = to_cstring(ctx, v, length);
  if (!text) return tool::ustring(u"[object]");
  tool::ustring out = utf8_to_wide(text, length);
  JS_FreeCString(ctx, text);
  return out;
}

js_utf8::js_utf8(JSContext* ctx, JSValueConst v) {
  string_chars s;
  // ASCII is the same in Latin-1 and UTF-8, so such a string is viewed in place without a copy,
  // and v must outlive this object. One byte of 0x80 or more, such as 0xE9, needs two bytes in
  // UTF-8 and forces the conversion below.
  if (read_string_chars(v, s) && !s.wide) {
    const auto* bytes = static_cast<const char*>(s.chars);
    // Every byte looked at, with no early exit, so that the loop is vectorised.
    unsigned char bits = 0;
    for (size_t i = 0; i < s.count; ++i) bits |= static_cast<unsigned char>(bytes[i]);
    if (bits < 0x80) {
      text_ = tool::chars(bytes, s.count);
      return;
    }
  }
  converted_ = js_to_string(ctx, v);
  text_ = converted_.to_slice();
}

// Chooses the cheapest source: 16-bit strings are viewed in place, short 8-bit ones are widened
// into the object's own buffer, and the rest, values that are not strings included, are converted.
// In the first case v must stay alive as long as the view.
js_wchars::js_wchars(JSContext* ctx, JSValueConst v) {
  string_chars s;
  if (read_string_chars(v, s) && s.wide) {
    text_ = tool::wchars(static_cast<const char16_t*>(s.chars), s.count);
  } else if (s.chars && s.count <= std::size(widened_)) {
    widen_latin1(s, widened_);
    text_ = tool::wchars(widened_, s.count);
  } else {
    converted_ = js_to_wstring(ctx, v);
    text_ = converted_.to_slice();
  }
}

JSValue wstring_to_js(JSContext* ctx, tool::wchars text) {
  // Short text, the common case of formatted output, is encoded here on the stack, ASCII a byte
  // at a time; a lone surrogate leaves it to the system's conversion and its substitutions.
  constexpr size_t short_text = 256;
  if (text.length <= short_text) {
    // Three bytes per unit is the worst case: a single unit below 0x10000 takes at most three, and
    // a surrogate pair takes four for two units.
    uint8_t utf8[short_text * 3];
    size_t n = 0, i = 0;
    for (; i < text.length; ++i) {
      char16_t c = text.start[i];
      if (c < 0x80) {
        utf8[n++] = uint8_t(c);
        continue;
      }
      if (c < 0xD800 || c > 0xDFFF) {
        n += tool::utf8_encode(c, utf8 + n);
        continue;
      }
      // A high surrogate at the very end pairs with 0, which fails the range test below like any
      // other unpaired one.
      char16_t low = i + 1 < text.length ? text.start[i + 1] : 0;
      if (c > 0xDBFF || low < 0xDC00 || low > 0xDFFF) break;
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      // The extra ++i then steps over the low half.
      n += tool::utf8_encode(0x10000 + ((char32_t(c) - 0xD800) << 10) + (low - 0xDC00), utf8 + n);
      ++i;
    }
    // After a break i is short of the length, so the partial bytes are abandoned and the whole
    // text is converted again below.
    if (i == text.length) return JS_NewStringLen(ctx, reinterpret_cast<const char*>(utf8), n);
  }
  tool::string utf8 = tool::string::construct_from_wide(text);
  return JS_NewStringLen(ctx, utf8.c_str(), utf8.length());
}

int64_t js_to_int64(JSContext* ctx, JSValueConst v) {
  int64_t out = 0;
  if (JS_VALUE_GET_TAG(v) == JS_TAG_BIG_INT) {
    // Values beyond 64 bits wrap: 2^64 + 5 gives 5. For ordinary numbers the fraction is cut off,
    // so 2.9 gives 2.
    if (JS_ToBigInt64(ctx, &out, v) == 0) return out;
  } else if (is_number(v) && JS_ToInt64(ctx, &out, v) == 0) {
    return out;
  }
  JS_FreeValue(ctx, JS_GetException(ctx));
  throw om::type_error("int64 expected");
}

// Goes by the tag alone, so numeric strings and Number objects do not count.
bool is_number(JSValueConst v) {
  int tag = JS_VALUE_GET_TAG(v);
  return tag == JS_TAG_INT || tag == JS_TAG_FLOAT64 || tag == JS_TAG_BIG_INT;
}

// Strict by design of the tag test: 3.0 held as a float is refused, and nothing is converted. As
// in the two readers below, out is left untouched on false.
bool read_int_arg(JSContext*, JSValueConst v, int32_t& out) {
  if (JS_VALUE_GET_TAG(v) != JS_TAG_INT) return false;
  out = JS_VALUE_GET_INT(v);
  return true;
}

// Accepts both plain number tags but not BigInt. Precision narrows to a float: 16777217 is read as
// 16777216.
bool read_float_arg(JSContext*, JSValueConst v, float& out) {
  if (JS_VALUE_GET_TAG(v) == JS_TAG_INT) {
    out = float(JS_VALUE_GET_INT(v));
  } else if (JS_VALUE_GET_TAG(v) == JS_TAG_FLOAT64) {
    out = float(JS_VALUE_GET_FLOAT64(v));
  } else {
    return false;
  }
  return true;
}

bool read_string_arg(JSContext* ctx, JSValueConst v, tool::string& out) {
  // The test keeps js_to_string from turning numbers or objects into text, which would run script
  // code such as toString.
  if (!JS_IsString(v)) return false;
  out = js_to_string(ctx, v);
  return true;
}

}  // namespace qjs
