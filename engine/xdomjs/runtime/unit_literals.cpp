// The unit-literal hook. Units are matched as prefixes in a fixed order (so "pct" is a
// percentage and "pc" picas); nothing checks the character after the unit, which the scanner
// then reads as the next token. The objects become constants of the compiled code, shared by
// every run of it: they are frozen, so that no run changes what another sees.
#include "xdomjs/runtime/unit_literals.h"

#include <cstring>

#include "html/css/length.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

struct unit_entry {
  const char* name;
  int32_t code;
};

constexpr unit_entry length_units[] = {
    {"px", html::length::px},     {"ppx", html::length::ppx},   {"dip", html::length::dip}, {"pt", html::length::pt},
    {"em", html::length::em},     {"ch", html::length::ch},     {"rem", html::length::rem}, {"ex", html::length::ex},
    {"in", html::length::in},     {"cm", html::length::cm},     {"mm", html::length::mm},   {"pct", html::length::percent},
    {"pc", html::length::pc},     {"vw", html::length::vw},     {"vh", html::length::vh},   {"vmin", html::length::vmin},
    {"vmax", html::length::vmax}, {"fx", html::length::flex},   {"fr", html::length::flex},
};

// The unit the text starts with, comparing at most five characters.
template <size_t N>
const unit_entry* match_unit(const char* text, const unit_entry (&units)[N]) {
  for (const unit_entry& u : units)
    if (strncmp(text, u.name, strlen(u.name)) == 0) return &u;
  return nullptr;
}

// Durations and angles as their classes make them from a number and a unit.
JSValue time_or_angle(JSContext* ctx, double value, const char* unit, const char** unit_end) {
  auto starts = [&](const char* name) {
    size_t n = strlen(name);
    if (strncmp(unit, name, n) != 0) return false;
    *unit_end = unit + n;
    return true;
  };
  auto angle = [&](uint32_t code) { return new_angle_object(ctx, {code, angle_radians(float(value), code)}); };
  if (starts("ms")) return new_duration_object(ctx, {tool::value::duration_ms, duration_milliseconds(value)});
  if (starts("s")) return new_duration_object(ctx, {tool::value::duration_s, duration_milliseconds(value * 1000)});
  if (starts("rad")) return angle(tool::value::angle_rad);
  if (starts("deg")) return angle(tool::value::angle_deg);
  if (starts("turn")) return angle(tool::value::angle_turn);
  if (starts("grad")) return angle(tool::value::angle_grad);
  return JS_UNINITIALIZED;
}

}  // namespace

int unit_literal_hook(JSContext* ctx, double value, const char* unit, const char** unit_end, JSValue* out) {
  JSValue made;
  if (const unit_entry* u = match_unit(unit, length_units)) {
    made = new_length_object(ctx, html::length::from_number(value, u->code));
    *unit_end = unit + strlen(u->name);
  } else {
    made = time_or_angle(ctx, value, unit, unit_end);
    if (JS_IsUninitialized(made)) return 0;
  }
  if (JS_IsException(made)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 0;
  }
  JS_PreventExtensions(ctx, made);
  *out = made;
  return 1;
}

}  // namespace qjs
