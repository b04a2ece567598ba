// Duration arithmetic on whole milliseconds. Results are truncated toward zero and kept within
// 0 .. 2^31 - 1, so that sums and products of large durations stay defined; every result takes
// the unit of the left (or single) operand.
#include "xdomjs/values/duration_class.h"

#include "tool/format/format.h"
#include "xdomjs/values/unit_class.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {
namespace {

// Describes durations to the shared unit_class templates, which register the script class and take
// every conversion, operator and text form from the static functions of duration_class. A value is
// a millisecond count with a unit tag; text given in seconds is scaled to milliseconds on entry,
// arithmetic and comparison work on the count alone, and the tag matters again only when a value
// is shown or read as a quantity. No state is kept between calls.
constexpr uint32_t unit_ms = tool::value::duration_ms;

// Seconds with at most three decimals, trailing zeros of the fraction dropped: 1.05s, 2s.
tool::string seconds_text(int32_t ms) {
  char fraction[5] = ".";
  int digits = 0;
  // Takes hundreds, tens and units of the remainder in turn and stops once nothing is left, which
  // drops trailing zeros but keeps leading ones: 1050 leaves 50, giving '0', then '5', so ".05".
  for (int32_t rest = ms % 1000, place = 100; place > 0 && rest; place /= 10) {
    fraction[++digits] = char('0' + rest / place);
    rest %= place;
  }
  // With no digits the terminator overwrites the point itself, so 2000 shows as "2s".
  fraction[digits ? digits + 1 : 0] = 0;
  return tool::format("%d%ss", ms / 1000, fraction);
}

struct duration_class {
  using record = duration_value;
  static constexpr value_class id = value_class::duration;
  static constexpr const char* name = "Duration";
  static constexpr const char* unknown_unit = "unknown duration unit: ";
  static constexpr double least_divisor = 0.0001;
  static constexpr bool has_steps = false;

  static record coerce(JSContext* ctx, JSValueConst v) { return js_to_duration(ctx, v); }
  static JSValue make(JSContext* ctx, const record& d, JSValueConst new_target) {
    return new_duration_object(ctx, d, new_target);
  }
  static bool unit_named(tool::chars text, int32_t& unit) {
    if (text == tool::chars("ms")) unit = int32_t(unit_ms);
    else if (text == tool::chars("s")) unit = int32_t(tool::value::duration_s);
    else return false;
    return true;
  }
  // Scaling happens in double before the truncation, so 1.5 seconds becomes 1500 and not 1000.
  static record from_number(double x, int32_t unit) {
    return {uint32_t(unit), duration_milliseconds(uint32_t(unit) == unit_ms ? x : x * 1000)};
  }
  static record times(JSContext*, const record& d, double x) { return {d.unit, duration_milliseconds(d.milliseconds * x)}; }
  static record divided(JSContext*, const record& d, double x) { return {d.unit, duration_milliseconds(d.milliseconds / x)}; }
  // The cast makes the addition a double one, since two large counts could overflow an integer
  // before the limit is applied.
  static record sum(JSContext*, const record& a, const record& b) {
    return {a.unit, duration_milliseconds(double(a.milliseconds) + b.milliseconds)};
  }
  static record difference(JSContext*, const record& a, const record& b) {
    return {a.unit, duration_milliseconds(double(a.milliseconds) - b.milliseconds)};
  }
  // Units are ignored, so 1s equals 1000ms.
  static bool equal(JSContext*, const record& a, const record& b) { return a.milliseconds == b.milliseconds; }
  static bool less(JSContext*, const record& a, const record& b) { return a.milliseconds < b.milliseconds; }

  static JSValue text(JSContext* ctx, const record& d) {
    tool::string s = d.unit == unit_ms ? tool::format("%dms", d.milliseconds) : seconds_text(d.milliseconds);
    return JS_NewStringLen(ctx, s.c_str(), s.length());
  }
  static JSValue value_of(JSContext* ctx, const record& d) { return JS_NewInt32(ctx, d.milliseconds); }
  static JSValue units(JSContext* ctx, const record& d) { return JS_NewString(ctx, d.unit == unit_ms ? "ms" : "s"); }
  // The number in the value's own unit, unlike value_of: 1500 ms tagged as seconds gives 1.5 here
  // and 1500 there.
  static JSValue quantity(JSContext*, const record& d) {
    return number_to_js(d.unit == unit_ms ? d.milliseconds : d.milliseconds / 1000.0);
  }
};

}  // namespace

void register_duration_class(JSContext* ctx) {
  static const JSCFunctionListEntry statics[] = {
      unit_class::maker_entry<duration_class>("ms", tool::value::duration_ms),
      unit_class::maker_entry<duration_class>("s", tool::value::duration_s),
  };
  unit_class::register_class<duration_class>(ctx, statics);
}

}  // namespace qjs
