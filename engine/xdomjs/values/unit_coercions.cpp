// Coercions of script values to unit values and colours. Text is read through the engine's
// value parser (angles and durations), the CSS length parser and the colour parser, none of
// which throws; only values of the wrong kind are refused.
#include "xdomjs/values/unit_coercions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "tool/format/saturate.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

constexpr float degrees_per_radian_f = 57.29578f;
constexpr float radians_per_grad_f = 0.015707962f;

// The value that the whole text spells with its unit; undefined when anything is left over.
tool::value whole_number(JSContext* ctx, JSValueConst text) {
  js_wchars chars(ctx, text);
  tool::wchars rest = chars.get();
  tool::value v = tool::value::parse_number(rest);
  return rest.empty() ? v : tool::value();
}

}  // namespace

float angle_radians(float q, uint32_t unit) {
  switch (unit) {
    case tool::value::angle_deg: return q / degrees_per_radian_f;
    case tool::value::angle_grad: return q * radians_per_grad_f;
    case tool::value::angle_turn: return q * 360.0f / degrees_per_radian_f;
    default: return q;
  }
}

float angle_quantity(angle_value a) {
  switch (a.unit) {
    case tool::value::angle_deg: return a.radians * degrees_per_radian_f;
    case tool::value::angle_grad: return a.radians / radians_per_grad_f;
    case tool::value::angle_turn: return a.radians * degrees_per_radian_f / 360.0f;
    default: return a.radians;
  }
}

tool::value angle_to_value(angle_value a) {
  double q = angle_quantity(a);
  switch (a.unit) {
    case tool::value::angle_deg: q /= tool::value::degrees_per_radian; break;
    case tool::value::angle_grad: q *= tool::value::radians_per_grad; break;
    case tool::value::angle_turn: q = q * 360 / tool::value::degrees_per_radian; break;
  }
  return tool::value::make_angle(q, a.unit);
}

// Decimals rarely survive binary products: 1.005 s is 1004.9999999999999 ms. A count within a
// few units of the last place of a whole number is that number before it is truncated.
int32_t duration_milliseconds(double ms) {
  double whole = std::round(ms);
  if (std::fabs(ms - whole) <= 4 * DBL_EPSILON * std::fabs(whole)) ms = whole;
  return ms > 0 ? tool::saturate_int32(ms) : 0;
}

duration_value duration_from_value(const tool::value& v) {
  if (v.type() != tool::value::t_duration) return {tool::value::duration_ms, 0};
  return {v.units(), duration_milliseconds(v.raw_double() * 1000)};
}

tool::value duration_to_value(duration_value d) {
  return tool::value::make_duration(d.milliseconds / 1000.0, tool::value::duration_s);
}

angle_value js_to_angle(JSContext* ctx, JSValueConst v) {
  if (JS_IsString(v)) {
    tool::value a = whole_number(ctx, v);
    if (a.type() != tool::value::t_angle) return {tool::value::angle_rad, 0};
    return {a.units(), float(a.raw_double())};
  }
  angle_value a;
  if (angle_of(v, a)) return a;
  if (JS_IsNumber(v)) return {tool::value::angle_rad, float(js_to_number(ctx, v))};
  throw om::type_error("Cannot coerce the value to angle");
}

duration_value js_to_duration(JSContext* ctx, JSValueConst v) {
  if (JS_IsString(v)) return duration_from_value(whole_number(ctx, v));
  duration_value d;
  if (duration_of(v, d)) return d;
  if (JS_IsNumber(v)) return {tool::value::duration_ms, std::max(js_to_int(ctx, v), 0)};
  throw om::type_error("Cannot coerce the value to duration");
}

html::length js_to_length(JSContext* ctx, JSValueConst v) {
  html::length l;
  if (JS_IsString(v)) {
    js_wchars text(ctx, v);
    l.parse(text.get(), html::length::mode_pixels);
    return l;
  }
  if (const html::length* own = length_record(v)) return *own;
  if (JS_IsNumber(v)) return html::length::from_number(float(js_to_number(ctx, v)), html::length::px);
  throw om::type_error("Cannot coerce the value to length");
}

gool::argb js_to_color(JSContext* ctx, JSValueConst v) {
  if (JS_IsString(v)) {
    js_utf8 text(ctx, v);
    return gool::resolve_color(gool::parse_color(text.get()));
  }
  uint32_t word;
  if (color_of(v, word)) return gool::argb_from_packed(word);
  if (JS_IsNumber(v)) return gool::argb_from_packed(uint32_t(js_to_int(ctx, v)));
  throw om::type_error("Cannot coerce value to color");
}

}  // namespace qjs
