// Conversions between the engine's tagged values and script values, both ways, and the small
// typed readers that bindings use for single arguments. Everything here runs on the thread
// of the script context.
#pragma once

#include <cstdint>

#include "quickjs.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace qjs {

// The script value of a tool::value; the argument is consumed (cleared).
JSValue value_to_js(JSContext* ctx, tool::value v);
// The same for a value the caller keeps, which is read without a copy.
JSValue any_kept_value_to_js(JSContext* ctx, const tool::value& v);
// The tool::value of a script value. Throws om::type_error for unreadable arrays and numbers;
// the exception marker takes the pending exception out as an error string.
tool::value any_js_to_value(JSContext* ctx, JSValueConst v);

// The two above with integers, the commonest arguments and results of calls a host makes in a
// loop, converted in line.
inline JSValue kept_value_to_js(JSContext* ctx, const tool::value& v) {
  if (v.type() == tool::value::t_int) return JS_MKVAL(JS_TAG_INT, int32_t(v.raw_int()));
  return any_kept_value_to_js(ctx, v);
}
inline tool::value js_to_value(JSContext* ctx, JSValueConst v) {
  if (JS_VALUE_GET_TAG(v) == JS_TAG_INT) return tool::value::make_int(JS_VALUE_GET_INT(v));
  return any_js_to_value(ctx, v);
}

// A script number: an integer when the double is bit for bit an int32 (-0 stays a double).
JSValue number_to_js(double d);
// The script string conversion as UTF-8 / UTF-16. A failing conversion gives "[object]" and
// leaves no exception pending; a symbol gives its description.
tool::string js_to_string(JSContext* ctx, JSValueConst v);
tool::ustring js_to_wstring(JSContext* ctx, JSValueConst v);
JSValue wstring_to_js(JSContext* ctx, tool::wchars text);

// The UTF-8 text of a script value while the value lives: an 8-bit string of ASCII characters is
// read in place; other values convert as js_to_string does.
class js_utf8 {
public:
  js_utf8(JSContext* ctx, JSValueConst v);
  js_utf8(const js_utf8&) = delete;
  js_utf8& operator=(const js_utf8&) = delete;
  tool::chars get() const { return text_; }

private:
  tool::string converted_;
  tool::chars text_;
};

// The UTF-16 text of a script value while the value lives, for lookups that need no copy: a
// string's 16-bit characters are read in place and short 8-bit ones widened here; other values
// convert as js_to_wstring does.
class js_wchars {
public:
  js_wchars(JSContext* ctx, JSValueConst v);
  js_wchars(const js_wchars&) = delete;
  js_wchars& operator=(const js_wchars&) = delete;
  tool::wchars get() const { return text_; }

private:
  char16_t widened_[64];
  tool::ustring converted_;
  tool::wchars text_;
};
// Numbers through the integer conversion, big integers through theirs; om::type_error
// "int64 expected" otherwise.
int64_t js_to_int64(JSContext* ctx, JSValueConst v);

bool read_int_arg(JSContext* ctx, JSValueConst v, int32_t& out);
bool read_float_arg(JSContext* ctx, JSValueConst v, float& out);
bool read_string_arg(JSContext* ctx, JSValueConst v, tool::string& out);
bool is_number(JSValueConst v);

// Date payloads: 100-nanosecond ticks since 1601-01-01.
constexpr int64_t unix_epoch_ms_since_1601 = 11644473600000;
constexpr uint32_t date_units_utc = 16;

}  // namespace qjs
