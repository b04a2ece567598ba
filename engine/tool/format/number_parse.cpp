// Number readers. Floating-point numbers accumulate their digits into a double and are then
// scaled by powers of ten taken by binary exponentiation; digits beyond what a double can
// carry only move the decimal exponent, so long mantissas neither overflow nor turn to NaN.
#include "tool/format/number_parse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace tool {

namespace {

void skip_space(wchars& s) {
  while (!s.empty() && is_space(s[0])) s.prune(1);
}

bool starts_with_hex_prefix(wchars s) { return s.length >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X'); }

// The value of c as a digit of radix, or -1; letters are digits in radix 16 only.
int digit_value(char16_t c, unsigned radix) { return ascii::digit_value(c, radix == 16 ? 16 : std::min(radix, 10u)); }

// Settles radix 0 and skips a hexadecimal prefix.
unsigned take_radix(wchars& s, unsigned radix) {
  if (radix == 0) {
    if (starts_with_hex_prefix(s) && s.length > 2 && digit_value(s[2], 16) >= 0) radix = 16;
    else return !s.empty() && s[0] == u'0' ? 8 : 10;
  }
  if (radix == 16 && starts_with_hex_prefix(s)) s.prune(2);
  return radix;
}

template <class T>
bool read_unsigned(wchars& s, T& result, unsigned radix) {
  skip_space(s);
  radix = take_radix(s, radix);
  T value = 0;
  bool any = false;
  for (int d; !s.empty() && (d = digit_value(s[0], radix)) >= 0; s.prune(1)) {
    value = T(value * radix + T(d));
    any = true;
  }
  result = value;
  return any;
}

template <class T>
bool read_signed(wchars& s, T& result, unsigned radix) {
  using U = std::make_unsigned_t<T>;
  if (s.empty()) return false;
  bool negative = s[0] == u'-';
  if (negative || s[0] == u'+') s.prune(1);
  U magnitude;
  bool ok = read_unsigned(s, magnitude, radix);
  result = T(negative ? U(0) - magnitude : magnitude);
  return ok;
}

// The digits of a decimal number: mantissa * 10^shift.
struct decimal {
  // Past about 19 digits the mantissa stops growing: later digits, beyond what a double
  // carries, only move the exponent.
  static constexpr double mantissa_limit = 1e19;
  double mantissa = 0;
  int64_t shift = 0;
  bool any = false;

  void read(wchars& s, bool fraction) {
    for (; !s.empty() && s[0] >= u'0' && s[0] <= u'9'; s.prune(1)) {
      any = true;
      if (mantissa < mantissa_limit) {
        mantissa = mantissa * 10 + (s[0] - u'0');
        if (fraction) --shift;
      } else if (!fraction) {
        ++shift;
      }
    }
  }
};

// An exponent "e", optional sign, digits; nothing is consumed when no digit follows the mark.
int64_t read_exponent(wchars& s) {
  if (s.empty() || (s[0] != u'e' && s[0] != u'E')) return 0;
  wchars t = s.sub(1);
  bool negative = !t.empty() && t[0] == u'-';
  if (negative || (!t.empty() && t[0] == u'+')) t.prune(1);
  if (t.empty() || t[0] < u'0' || t[0] > u'9') return 0;
  // Saturates far beyond any exponent a double can use.
  constexpr int64_t ceiling = int64_t(1) << 40;
  int64_t e = 0;
  for (; !t.empty() && t[0] >= u'0' && t[0] <= u'9'; t.prune(1))
    if (e < ceiling) e = e * 10 + (t[0] - u'0');
  s = t;
  return negative ? -e : e;
}

double scale_by_ten(double value, int64_t exponent) {
  if (value == 0) return value;
  if (exponent > 1024) return std::copysign(std::numeric_limits<double>::infinity(), value);
  if (exponent < -1021) return std::copysign(0.0, value);
  double factor = 10;
  for (uint64_t bits = uint64_t(exponent < 0 ? -exponent : exponent); bits; bits >>= 1, factor *= factor)
    if (bits & 1) value = exponent < 0 ? value / factor : value * factor;
  return value;
}

}  // namespace

bool parse_uint32(wchars& s, uint32_t& result, unsigned radix) { return read_unsigned(s, result, radix); }
bool parse_uint64(wchars& s, uint64_t& result, unsigned radix) { return read_unsigned(s, result, radix); }
bool parse_int32(wchars& s, int32_t& result, unsigned radix) { return read_signed(s, result, radix); }
bool parse_int(wchars& s, int64_t& result, unsigned radix) { return read_signed(s, result, radix); }

double parse_double(wchars& s, double fallback) {
  skip_space(s);
  bool negative = !s.empty() && s[0] == u'-';
  if (negative || (!s.empty() && s[0] == u'+')) s.prune(1);
  wchars after_sign = s;
  decimal d;
  d.read(s, false);
  // "1..2" is the number 1 followed by a range, so a point before a point stays unread.
  if (!s.empty() && s[0] == u'.' && (s.length == 1 || s[1] != u'.')) {
    s.prune(1);
    d.read(s, true);
  }
  if (!d.any) {
    s = after_sign;
    return fallback;
  }
  int64_t exponent = read_exponent(s) + d.shift;
  return scale_by_ten(negative ? -d.mantissa : d.mantissa, exponent);
}

bool try_parse_float(wchars& s, double& result) {
  const char16_t* before = s.start;
  result = parse_double(s, 0);
  return s.start != before;
}

}  // namespace tool
