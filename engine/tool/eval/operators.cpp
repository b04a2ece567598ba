// Arithmetic and comparison of CSS script values. Each operator tests the operand kinds in a
// fixed order (strings, floats, lengths, ints); int arithmetic wraps like the 32-bit
// registers it models, and float-to-int conversions saturate to INT32_MIN.
#include "tool/eval/operators.h"

#include <cmath>

#include "tool/eval/runtime_errors.h"
#include "tool/unicode/wildcard.h"
#include "tool/object.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool::eval {
namespace {

// Carries out the operators of the script machine on values whose kinds are known only at run
// time. binary_operation picks a function by opcode, and that function tests the operand kinds in
// turn; the first test that either operand passes usually settles the kind of the result. Lengths
// become whole pixels through env, and a failed conversion or a pair with no meaning leaves by
// site.fail, which throws. The ordering comparisons and less_than share order(), so "<" and min
// agree.
bool is_float(const value& v) { return v.type() == value::t_float; }
bool is_int(const value& v) { return v.type() == value::t_int; }
bool is_string(const value& v) { return v.type() == value::t_string; }
bool either(const value& l, const value& r, bool (*test)(const value&)) { return test(l) || test(r); }

// Keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648. Callers
// compute in 64 bits first, where no sum, difference or product of two 32-bit ints can overflow.
int32_t wrap(int64_t n) { return int32_t(uint32_t(uint64_t(n))); }

// A pixel length: the payload is the pixels in thousandths. n is whole thousandths; the half
// keeps the builder's truncation from landing one below after the division.
value pixel_length_thousandths(double n) {
  // For 3 pixels n is 3000, and 3000.5 / 1000 still truncates to 3000 thousandths; a negative n is
  // moved away from zero in the same way.
  return value::make_length((n + (n < 0 ? -0.5 : 0.5)) / 1000, value::unit_ppx);
}
value pixel_length(int64_t pixels) { return pixel_length_thousandths(double(pixels) * 1000); }

int32_t pixels_or_fail(const value& v, object* env, const run_site& site) {
  int out = 0;
  // fail throws, so out is returned only after a successful conversion.
  if (!pixels_of(v, env, out)) site.fail(7);
  return out;
}

// Orders by UTF-16 code unit, without locale or case rules, so "B" comes before "a". When one text
// begins the other, the shorter is less: "ab" against "abc" gives -1.
int compare_texts(const value& l, const value& r) {
  ustring a = l.to_string(), b = r.to_string();
  size_t n = a.length() < b.length() ? a.length() : b.length();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return a.length() == b.length() ? 0 : a.length() < b.length() ? -1 : 1;
}

value join_texts(const value& l, const value& r) {
  ustring text = l.to_string();
  text.append(r.to_string());
  return value::make_string(text);
}

// Strings are tested first, so one string operand turns the sum into a joined text. Floats come
// before lengths here, while subtract and multiply test lengths first. A pair of none of these
// kinds is joined as text instead of failing.
value add(const value& l, const value& r, object* env, const run_site& site) {
  if (either(l, r, is_string)) return join_texts(l, r);
  if (either(l, r, is_float)) return value::make_float(l.get_double() + r.get_double());
  if (either(l, r, is_length_like))
    return pixel_length(int64_t(pixels_or_fail(l, env, site)) + pixels_or_fail(r, env, site));
  if (either(l, r, is_int)) return value::make_int(wrap(int64_t(l.get_int32()) + r.get_int32()));
  return join_texts(l, r);
}

// With a length on either side both operands go through pixels_of, which truncates floats: a
// length of 10 pixels minus 1.5 takes off 1 and gives 9.
value subtract(const value& l, const value& r, object* env, const run_site& site) {
  if (either(l, r, is_length_like))
    return pixel_length(int64_t(pixels_or_fail(l, env, site)) - pixels_or_fail(r, env, site));
  if (either(l, r, is_float)) return value::make_float(l.get_double() - r.get_double());
  if (either(l, r, is_int)) return value::make_int(wrap(int64_t(l.get_int32()) - r.get_int32()));
  site.fail(1);
}

value multiply(const value& l, const value& r, object* env, const run_site& site) {
  if (either(l, r, is_length_like))
    return pixel_length(int64_t(pixels_or_fail(l, env, site)) * pixels_or_fail(r, env, site));
  if (either(l, r, is_float)) return value::make_float(l.get_double() * r.get_double());
  // The product is whole in 64 bits before wrap cuts it: 65536 * 65536 gives 0.
  if (either(l, r, is_int)) return value::make_int(wrap(int64_t(l.get_int32()) * r.get_int32()));
  site.fail(1);
}

// Only a length on the left selects pixel division. A zero divisor gives a default value in each
// branch, not an error.
value divide(const value& l, const value& r, object* env, const run_site& site) {
  if (is_length_like(l)) {
    double d = r.get_double();
    if (d == 0) return value();
    // The quotient keeps thousandths of a pixel: 10 pixels / 4 gives 2500, which is 2.5 pixels,
    // and 10 / 3 gives 3333.
    return pixel_length_thousandths(std::round(pixels_or_fail(l, env, site) / d * 1000));
  }
  if (either(l, r, is_float)) {
    double d = r.get_double();
    return d == 0 ? value() : value::make_float(l.get_double() / d);
  }
  if (either(l, r, is_int)) {
    // The 64-bit divisor makes the division 64-bit too, so INT32_MIN / -1 is 2147483648 and wraps
    // back to INT32_MIN instead of overflowing.
    int64_t d = r.get_int32();
    return d == 0 ? value() : value::make_int(wrap(int64_t(l.get_int32()) / d));
  }
  site.fail(1);
}

value remainder(const value& l, const value& r, object* env, const run_site& site) {
  if (is_length_like(l)) {
    // The divisor is rounded before the zero test, so 0.4 counts as zero, and 10 pixels % 2.6
    // divides by 3 and leaves 1.
    int64_t d = rounded_int(r);
    if (d == 0) return value();
    return pixel_length(pixels_or_fail(l, env, site) % d);
  }
  if (either(l, r, is_float)) {
    double d = r.get_double();
    return d == 0 ? value() : value::make_float(std::fmod(l.get_double(), d));
  }
  if (either(l, r, is_int)) {
    int64_t d = r.get_int32();
    return d == 0 ? value() : value::make_int(wrap(int64_t(l.get_int32()) % d));
  }
  site.fail(1);
}

value power(const value& l, const value& r, const run_site& site) {
  if (either(l, r, is_float)) return value::make_float(std::pow(l.get_double(), r.get_double()));
  // Computed in double and cut back to an int, so 2 to the power -1 is 0.5 and becomes 0.
  if (either(l, r, is_int)) return value::make_int(truncate_to_int32(std::pow(double(l.get_int32()), double(r.get_int32()))));
  site.fail(1);
}

// Ordering for "<", "<=", ">", ">=", min, max and limit: -1, 0 or 1 (NaN: unordered, 2).
int order(const value& l, const value& r) {
  if (either(l, r, is_float)) {
    double a = l.get_double(), b = r.get_double();
    return a < b ? -1 : a > b ? 1 : a == b ? 0 : 2;
  }
  // Text order is used only when a string meets neither a float nor an int; a string beside an int
  // is compared by its integer value, and so are pairs without a string.
  if (either(l, r, is_int) || !either(l, r, is_string)) {
    int32_t a = rounded_int(l), b = rounded_int(r);
    return a < b ? -1 : a > b ? 1 : 0;
  }
  return compare_texts(l, r);
}

// Tests kinds in the order float, int, string, so a number on either side makes the comparison
// numeric; other pairs are left to value::equals.
bool equal(const value& l, const value& r) {
  if (either(l, r, is_float)) return l.get_double() == r.get_double();
  if (either(l, r, is_int)) return rounded_int(l) == rounded_int(r);
  if (either(l, r, is_string)) return l.to_string() == r.to_string();
  return l.equals(r);
}

value compare(opcode op, const value& l, const value& r) {
  // An undefined operand gives a default value even for "==", so two undefined values do not
  // compare as true.
  if (l.is_undefined() || r.is_undefined()) return value();
  // op_eq wants equal() to be true and op_ne wants it false; comparing with (op == op_eq) covers
  // both.
  if (op == op_eq || op == op_ne) return value::make_bool(equal(l, r) == (op == op_eq));
  // With NaN o is 2, which matches none of the tests below, so all four orderings come out false.
  int o = order(l, r);
  switch (op) {
    case op_lt: return value::make_bool(o == -1);
    case op_le: return value::make_bool(o == -1 || o == 0);
    case op_gt: return value::make_bool(o == 1);
    // binary_operation sends here each opcode it does not name, so an opcode outside 31 to 36
    // would be treated as ">=".
    default: return value::make_bool(o == 1 || o == 0);
  }
}

}  // namespace

// A function value named "length" counts as a length as well as the plain length kind.
bool is_length_like(const value& v) {
  if (v.type() == value::t_length) return true;
  function_value* f = v.type() == value::t_function ? v.get_function() : nullptr;
  return f && f->name == u"length";
}

// Numbers need no environment; a length without env returns false, which pixels_or_fail turns into
// error 7.
bool pixels_of(const value& v, object* env, int& out) {
  switch (v.type()) {
    case value::t_int: out = v.get_int32(); return true;
    case value::t_float: out = truncate_to_int32(v.get_double()); return true;
    default: return is_length_like(v) && env && env->to_pixels(v, out);
  }
}

int32_t rounded_int(const value& v) {
  if (!is_float(v)) return v.get_int32();
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The range is checked before the cast,
  // which would be undefined outside it; NaN fails both comparisons and gives INT32_MIN.
  double d = std::round(v.get_double());
  return d >= -2147483648.0 && d <= 2147483647.0 ? int32_t(d) : INT32_MIN;
}

value binary_operation(opcode op, const value& l, const value& r, object* env, const run_site& site) {
  switch (op) {
    case op_add: return add(l, r, env, site);
    case op_sub: return subtract(l, r, env, site);
    case op_mul: return multiply(l, r, env, site);
    case op_div: return divide(l, r, env, site);
    case op_mod: return remainder(l, r, env, site);
    case op_pow: return power(l, r, site);
    case op_bit_or: return value::make_int(rounded_int(l) | rounded_int(r));
    case op_bit_and: return value::make_int(rounded_int(l) & rounded_int(r));
    default: return compare(op, l, r);
  }
}

// Negating INT32_MIN wraps back to INT32_MIN. Kinds that are neither numbers nor lengths give a
// default value instead of an error.
value negate(const value& v, object* env, const run_site& site) {
  if (is_float(v)) return value::make_float(-v.get_double());
  if (is_int(v)) return value::make_int(wrap(-int64_t(v.get_int32())));
  if (is_length_like(v)) return pixel_length(-int64_t(pixels_or_fail(v, env, site)));
  return value();
}

value logical_not(const value& v) {
  switch (v.type()) {
    case value::t_bool: return value::make_bool(!v.get_bool());
    // NaN is not equal to 0, so its negation is false, in step with is_true.
    case value::t_float: return value::make_bool(v.get_double() == 0);
    case value::t_int: return value::make_bool(v.get_int32() == 0);
    case value::t_string: return value::make_bool(v.get_chars().empty());
    default: return value::make_bool(!v.get_bool());
  }
}

bool is_true(const value& v) {
  switch (v.type()) {
    case value::t_undefined:
    case value::t_null: return false;
    case value::t_bool: return v.get_bool();
    case value::t_int: return v.get_int32() != 0;
    case value::t_float: return !(v.get_double() == 0);
    case value::t_functor: {
      // A tool object decides its own truth; a resource that is not one, or is null, counts as
      // true.
      object* o = dynamic_cast<object*>(v.get_resource());
      return !o || o->is_true();
    }
    default: return true;
  }
}

bool matches_pattern(const value& text, const value& pattern) {
  // The local copy keeps the characters behind c_str() alive during the match.
  ustring p = pattern.to_string();
  return matches_wildcard(text.to_string().to_slice(), p.c_str());
}

bool less_than(const value& l, const value& r) { return order(l, r) == -1; }

}  // namespace tool::eval
