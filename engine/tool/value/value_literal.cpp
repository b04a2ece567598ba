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

// A decimal integer with an optional sign and nothing else. Longer digit runs than 64 bits
// hold are left to the floating-point reading, since the integer reader wraps.
bool literal_integer(wchars text, value& out) {
  size_t digits = text.length - ((text[0] == u'-' || text[0] == u'+') ? 1 : 0);
  if (digits == 0 || digits > 18) return false;
  for (char16_t c : text.sub(text.length - digits))
    if (!ascii::is_digit(c)) return false;
  wchars rest = text;
  int64_t n = 0;
  if (!parse_int(rest, n, 10) || !rest.empty()) return false;
  out = n >= INT32_MIN && n <= INT32_MAX ? value::make_int(int32_t(n)) : value::make_int64(n);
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
