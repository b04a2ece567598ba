// Angle arithmetic in 32-bit floats: every result takes the unit of the left (or single)
// operand; "++" and "--" step the quantity in that unit.
#include "xdomjs/values/angle_class.h"

#include <cstring>

#include "tool/format/c_number.h"
#include "xdomjs/values/unit_class.h"
#include "xdomjs/values/unit_coercions.h"

namespace qjs {
namespace {

// Supplies the Angle class to the generic unit_class code, which is given angle_class as a
// template argument. A record holds radians plus the unit it is shown in, so arithmetic and
// comparison work on radians across units, while text, quantity and stepping convert back through
// angle_quantity. The position of a name in this table is the unit's number, and unit_named and
// unit_name translate between the two.
const char* const angle_unit_names[] = {"rad", "deg", "grad", "turn"};

struct angle_class {
  using record = angle_value;
  static constexpr value_class id = value_class::angle;
  static constexpr const char* name = "Angle";
  static constexpr const char* unknown_unit = "unknown angle unit: ";
  static constexpr double least_divisor = 0.0000001;
  static constexpr bool has_steps = true;

  static record coerce(JSContext* ctx, JSValueConst v) { return js_to_angle(ctx, v); }
  static JSValue make(JSContext* ctx, const record& a, JSValueConst new_target) {
    return new_angle_object(ctx, a, new_target);
  }
  static bool unit_named(tool::chars text, int32_t& unit) {
    // The out parameter doubles as the loop counter: "grad" leaves 2, and an unknown name leaves
    // 4, which is no valid unit.
    for (unit = 0; unit < int32_t(std::size(angle_unit_names)); ++unit)
      if (text == tool::chars(angle_unit_names[unit])) return true;
    return false;
  }
  static record from_number(double x, int32_t unit) { return {uint32_t(unit), angle_radians(float(x), uint32_t(unit))}; }
  // The product is computed in double, as x is one, and rounded to float once at the end.
  static record times(JSContext*, const record& a, double x) { return {a.unit, float(a.radians * x)}; }
  static record divided(JSContext*, const record& a, double x) { return {a.unit, float(a.radians / x)}; }
  // 90deg plus 0.25turn adds two quarter turns in radians and keeps the left unit, so it reads as
  // about 180deg.
  static record sum(JSContext*, const record& a, const record& b) { return {a.unit, a.radians + b.radians}; }
  static record difference(JSContext*, const record& a, const record& b) { return {a.unit, a.radians - b.radians}; }
  // Units do not count, but the floats must match exactly: angles written in different units are
  // equal only if their radians round to the same value.
  static bool equal(JSContext*, const record& a, const record& b) { return a.radians == b.radians; }
  static bool less(JSContext*, const record& a, const record& b) { return a.radians < b.radians; }
  static record negated(const record& a) { return {a.unit, -a.radians}; }
  // The step is added to the quantity, not the radians: 90deg steps to 91deg, and 1turn to 2turn.
  static record stepped(const record& a, int step) { return {a.unit, angle_radians(angle_quantity(a) + float(step), a.unit)}; }

  // A unit number outside the table reads as "rad", which keeps the index in range.
  static const char* unit_name(const record& a) { return angle_unit_names[a.unit < 4 ? a.unit : 0]; }
  static JSValue text(JSContext* ctx, const record& a) {
    tool::string s = tool::c_number(angle_quantity(a), true, 6) + tool::chars(unit_name(a));
    return JS_NewStringLen(ctx, s.c_str(), s.length());
  }
  // The plain number is in radians whatever the unit; quantity below gives it in the angle's own
  // unit.
  static JSValue value_of(JSContext*, const record& a) { return number_to_js(a.radians); }
  static JSValue units(JSContext* ctx, const record& a) { return JS_NewString(ctx, unit_name(a)); }
  static JSValue quantity(JSContext*, const record& a) { return number_to_js(angle_quantity(a)); }
};

}  // namespace

void register_angle_class(JSContext* ctx) {
  // Static, because QuickJS can keep pointers to such entries and build the functions on first
  // use.
  static const JSCFunctionListEntry statics[] = {
      unit_class::maker_entry<angle_class>("rad", tool::value::angle_rad),
      unit_class::maker_entry<angle_class>("deg", tool::value::angle_deg),
      unit_class::maker_entry<angle_class>("grad", tool::value::angle_grad),
      unit_class::maker_entry<angle_class>("turn", tool::value::angle_turn),
  };
  unit_class::register_class<angle_class>(ctx, statics);
}

}  // namespace qjs
