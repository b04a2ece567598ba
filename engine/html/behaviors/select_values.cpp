// The option value parsers that a list's "as" chooses. A text that is not wholly a number of
// the asked kind stays a string, so "12a" with "integer" is the text "12a".
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "html/behaviors/select_ctl.h"
#include "tool/text/ascii.h"

namespace html::behavior {

namespace {

tool::value as_string(tool::wchars t) { return tool::value::make_string(t); }

// An optional sign and decimal digits using up the whole text, within 64 bits.
bool whole_integer(tool::wchars t, int64_t& out) {
  size_t i = t.length && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
  if (i >= t.length || t.length - i > 18) return false;
  int64_t n = 0;
  for (size_t k = i; k < t.length; ++k) {
    if (t[k] < u'0' || t[k] > u'9') return false;
    n = n * 10 + (t[k] - u'0');
  }
  out = t[0] == u'-' ? -n : n;
  return true;
}

bool whole_float(tool::wchars t, double& out) {
  if (!t.length || t.length > 64) return false;
  std::string narrow;
  for (char16_t c : t) {
    if (c > 127 || c == 0) return false;
    narrow += char(c);
  }
  if (tool::ascii::is_space(narrow[0])) return false;
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(narrow.c_str(), &end);
  if (end != narrow.c_str() + narrow.size() || !std::isfinite(d)) return false;
  out = d;
  return true;
}

tool::value select_integer_value(tool::wchars t) {
  int64_t n = 0;
  if (!whole_integer(t, n)) return as_string(t);
  return n >= INT32_MIN && n <= INT32_MAX ? tool::value::make_int(int32_t(n)) : tool::value::make_int64(n);
}

tool::value numeric_value(tool::wchars t) {
  int64_t n = 0;
  double d = 0;
  if (whole_integer(t, n)) return select_integer_value(t);
  return whole_float(t, d) ? tool::value::make_float(d) : as_string(t);
}

tool::value float_value(tool::wchars t) {
  double d = 0;
  return whole_float(t, d) ? tool::value::make_float(d) : as_string(t);
}

tool::value literal_value(tool::wchars t) {
  tool::value out;
  tool::value::parse_literal(out, t);
  return out;
}

}  // namespace

option_value_parser value_parser_for(tool::wchars as) {
  if (as == tool::wchars(u"integer")) return select_integer_value;
  if (as == tool::wchars(u"numeric")) return numeric_value;
  if (as == tool::wchars(u"float")) return float_value;
  if (as == tool::wchars(u"auto")) return literal_value;
  return as_string;
}

}  // namespace html::behavior
