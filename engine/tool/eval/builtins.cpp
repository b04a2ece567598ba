// Global built-ins: variables, numeric conversions, min/max/limit and colours.
#include "tool/eval/builtins.h"

#include "tool/eval/names.h"
#include "tool/eval/operators.h"
#include "tool/eval/runtime_errors.h"
#include "tool/object.h"
#include "tool/value/value.h"

namespace tool::eval {
namespace {

// A variable named by the first argument; the second, when given, stands in for a variable
// the environment does not know.
value variable(slice<value> args, object* env) {
  if (!args.length) return value();
  ustring text = args[0].to_string();
  // The slice views text's characters, so text must stay alive until the lookup is done.
  wchars name = text.to_slice();
  if (name.starts_with(wchars(u"--"))) name = name.sub(2);
  value out;
  if (env && env->get_variable(name, out)) return out;
  return args.length > 1 ? args[1] : value();
}

// A length-like argument that converts gives its pixels; other values, and lengths that fail to
// convert, are rounded as plain numbers.
value to_int(slice<value> args, object* env) {
  if (!args.length) return value::make_int(0);
  int pixels = 0;
  if (is_length_like(args[0]) && pixels_of(args[0], env, pixels)) return value::make_int(pixels);
  return value::make_int(rounded_int(args[0]));
}

// The comparison is strict, so among equal values the earliest is kept. No arguments gives an
// undefined value.
value extreme(slice<value> args, bool smallest) {
  if (!args.length) return value();
  value best = args[0];
  for (const value& v : args.sub(1))
    if (smallest ? less_than(v, best) : less_than(best, v)) best = v;
  return best;
}

// Two arguments are a value and its lower bound, so limit(3, 5) gives 5. With three, the lower
// bound is applied last and wins when the bounds cross: limit(5, 8, 3) drops to 3, then rises to
// 8.
value limit(slice<value> args, const run_site& site) {
  if (args.length == 2) return less_than(args[0], args[1]) ? args[1] : args[0];
  if (args.length != 3) site.fail(12);
  value v = args[0];
  if (less_than(args[2], v)) v = args[2];
  if (less_than(v, args[1])) v = args[1];
  return v;
}

value color(slice<value> args, bool with_alpha, const run_site& site) {
  if (args.length != (with_alpha ? 4u : 3u)) site.fail(12);
  // The first argument lands in the lowest byte. Each channel keeps its low eight bits and is not
  // clamped, so 256 becomes 0.
  uint64_t c = uint64_t(uint8_t(args[0].get_int32())) | uint64_t(uint8_t(args[1].get_int32())) << 8 |
               uint64_t(uint8_t(args[2].get_int32())) << 16;
  if (with_alpha) {
    double a = args[3].get_double();
    a = a >= 0 ? (a <= 1 ? a : 1) : 0;  // NaN too
    // The top byte holds transparency, the inverse of alpha: 1 gives 0, 0.5 gives 255 - 127 = 128,
    // and 0 gives 255. Without alpha the byte stays 0, which is opaque.
    c |= uint64_t(255 - int(a * 255)) << 24;
  }
  return value::make_color(c);
}

value pixels(slice<value> args, object* env) {
  int out = 0;
  return value::make_int(args.length && pixels_of(args[0], env, out) ? out : 0);
}

}  // namespace

// The three variable names share one lookup. On false, out has not been touched.
bool call_builtin(uint32_t name, slice<value> args, object* env, const run_site& site, value& out) {
  switch (name) {
    case name_length:
    case name_var:
    case name_color: out = variable(args, env); return true;
    case name_int: out = to_int(args, env); return true;
    case name_float: out = value::make_float(args.length ? args[0].get_double() : 0.0); return true;
    case name_min: out = extreme(args, true); return true;
    case name_max: out = extreme(args, false); return true;
    case name_limit: out = limit(args, site); return true;
    case name_rgb: out = color(args, false, site); return true;
    case name_rgba: out = color(args, true, site); return true;
    case name_pixels: out = pixels(args, env); return true;
    default: return false;
  }
}

}  // namespace tool::eval
