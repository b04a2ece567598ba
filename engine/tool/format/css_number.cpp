// CSS length numbers read in single precision and their unit suffixes matched by prefix.
#include "tool/format/css_number.h"

#include <cmath>
#include <limits>

#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace tool {

namespace {

// Exponent digits stop counting here: anything larger is out of range either way.
constexpr int64_t exponent_cap = 1'000'000;

float power_of_ten(int64_t n) {
  float result = 1, square = 10;
  for (; n; n >>= 1, square *= square)
    if (n & 1) result *= square;
  return result;
}

}  // namespace

bool read_float_w(wchars& s, float& out) {
  const char16_t* p = s.begin();
  const char16_t* end = s.end();
  while (p < end && is_space(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
  const char16_t* after_sign = p;
  float sum = 0;
  bool any = false;
  int64_t fraction_digits = 0;
  for (; p < end && ascii::is_digit(*p); ++p, any = true) sum = sum * 10 + float(*p - u'0');
  if (p < end && *p == u'.' && !(p + 1 < end && p[1] == u'.')) {
    const char16_t* dot = p++;
    for (; p < end && ascii::is_digit(*p); ++p, any = true, ++fraction_digits) sum = sum * 10 + float(*p - u'0');
    if (!any) p = dot;
  }
  if (!any) {
    s = wchars::range(after_sign, end);
    return false;
  }
  int64_t exponent = 0;
  if (p < end && (*p == u'e' || *p == u'E')) {
    const char16_t* q = p + 1;
    bool exponent_negative = false;
    if (q < end && (*q == u'+' || *q == u'-')) exponent_negative = *q++ == u'-';
    if (q < end && ascii::is_digit(*q)) {
      for (; q < end && ascii::is_digit(*q); ++q)
        if (exponent < exponent_cap) exponent = exponent * 10 + (*q - u'0');
      if (exponent_negative) exponent = -exponent;
      p = q;
    }
  }
  s = wchars::range(p, end);
  int64_t decimal = exponent - fraction_digits;
  float result;
  if (sum == 0 || decimal < -1021) result = 0;
  else if (decimal > 1024) result = std::numeric_limits<float>::infinity();
  else if (decimal >= 0) result = sum * power_of_ten(decimal);
  else result = sum / power_of_ten(-decimal);
  // A mantissa that overflowed, scaled down by a power that did too, has no value to keep.
  if (std::isnan(result)) result = 0;
  out = negative ? -result : result;
  return true;
}

float parse_float_w(wchars& s, float def) {
  float v = 0;
  return read_float_w(s, v) ? v : def;
}

length_unit_match parse_length_unit(wchars s) {
  struct suffix {
    const char16_t* text;
    size_t length;
    int32_t unit;
  };
  // The order matters: a suffix is taken as soon as it begins the text.
  static constexpr suffix suffixes[] = {
      {u"px", 2, 7},   {u"ppx", 3, 23}, {u"dip", 3, 13}, {u"pt", 2, 11},   {u"em", 2, 1},    {u"ch", 2, 24},
      {u"rem", 3, 22}, {u"ex", 2, 2},   {u"in", 2, 8},   {u"cm", 2, 9},    {u"mm", 2, 10},   {u"pc", 2, 12},
      {u"vw", 2, 18},  {u"vh", 2, 19},  {u"vmin", 4, 20}, {u"vmax", 4, 21}, {u"fx", 2, 4},    {u"fr", 2, 4},
      {u"%", 1, 3},    {u"pct", 3, 3},
  };
  for (const suffix& x : suffixes)
    if (s.starts_with(wchars(x.text, x.length))) return {x.length, x.unit};
  return {};
}

}  // namespace tool
