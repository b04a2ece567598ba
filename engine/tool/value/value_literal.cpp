// Typed values from the shape of plain text (attribute values, parameters, control options):
// keywords, whole integers, floating-point numbers, dates, numbers with units, else the text
// itself as a string.
#include "tool/format/number_parse.h"
#include "tool/text/ascii.h"
#include "tool/text/string_convert.h"
#include "tool/text/text_ops.h"
#include "tool/time/date_time.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool {

namespace {

bool literal_keyword(wchars text, value& out) {
  static const struct {
    const char16_t* text;
    value v;
  } keywords[] = {
      {u"true", value::make_bool(true)},
      {u"false", value::make_bool(false)},
      {u"null", value::make_null(value::null_null)},
      {u"unset", value::make_null(value::null_unset)},
      {u"initial", value::make_null(value::null_initial)},
      {u"inherit", value::make_null(value::null_inherit)},
  };
  for (const auto& k : keywords)
    if (text == wchars(k.text)) {
      out = k.v;
      return true;
    }
  return false;
}

// A decimal integer with an optional sign and nothing else, read with an overflow check so
// that every value of 64 bits stays an integer; longer runs are left to the float reading.
bool literal_integer(wchars text, value& out) {
  bool negative = text[0] == u'-';
  wchars digits = text.sub((negative || text[0] == u'+') ? 1 : 0);
  if (digits.empty()) return false;
  // The magnitude may reach 2^63 only when negative.
  const uint64_t limit = uint64_t(INT64_MAX) + (negative ? 1 : 0);
  uint64_t n = 0;
  for (char16_t c : digits) {
    if (!ascii::is_digit(c)) return false;
    uint64_t digit = uint64_t(c - u'0');
    if (n > (limit - digit) / 10) return false;
    n = n * 10 + digit;
  }
  int64_t signed_n = negative ? int64_t(0 - n) : int64_t(n);
  out = signed_n >= INT32_MIN && signed_n <= INT32_MAX ? value::make_int(int32_t(signed_n)) : value::make_int64(signed_n);
  return true;
}

bool literal_float(wchars text, value& out) {
  wchars rest = text;
  double d = 0;
  if (!try_parse_float(rest, d) || !rest.empty()) return false;
  out = value::make_float(d);
  return true;
}

bool literal_date(wchars text, value& out) {
  unsigned flags = 0;
  date_time dt = date_time::parse_iso_w(text, flags);
  if ((flags & 3) == 0) return false;
  out = value::make_date(dt.ticks, flags);
  return true;
}

bool literal_number(wchars text, value& out) {
  wchars rest = text;
  value v = value::parse_number(rest);
  if (v.is_undefined() || !rest.empty()) return false;
  out = v;
  return true;
}

}  // namespace

void value::parse_literal(value& out, wchars text) {
  out = value();
  if (text.empty()) return;
  wchars trimmed = trim(text);
  if (!trimmed.empty() && (literal_keyword(trimmed, out) || literal_integer(trimmed, out) || literal_float(trimmed, out) ||
                           literal_date(trimmed, out) || literal_number(trimmed, out)))
    return;
  out = make_string(text);
}

string value::to_utf8(const value& v) { return to_utf8_bom(v.to_string().to_slice(), false); }

value function_value::get_named_arg(wchars name) const {
  // Named arguments are few: a scan that tells a symbol key from a string of the same text.
  for (const auto& item : items.items())
    if (item.key.type() == value::t_string && item.key.units() == value::string_symbol && item.key.get_string().to_slice() == name)
      return item.val;
  return value();
}

}  // namespace tool
