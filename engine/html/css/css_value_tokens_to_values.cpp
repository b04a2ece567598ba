// Token values: numbers are read with the engine's number readers and kept in range, units
// are split off the number text, URLs are resolved against the base.
#include "html/css/css_value_tokens_to_values.h"

#include <cmath>
#include <numbers>

#include "html/css/color_text.h"
#include "html/css/css_scanner.h"
#include "html/css/length.h"
#include "tool/format/number_parse.h"
#include "tool/format/saturate.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/uchar_class.h"
#include "tool/url/url.h"

namespace html::css_token_value {

namespace {

// The number part of a token and its unit.
struct number_and_unit {
  double number = 0;
  tool::wchars unit;
};

// The number reader moves the front of rest past what it reads, so "12ms" leaves 12 and "ms". The
// unit is a view into the token text and must not outlive it.
number_and_unit split(tool::wchars text) {
  number_and_unit r;
  tool::wchars rest = text;
  r.number = tool::parse_double(rest, 0);
  r.unit = rest;
  return r;
}

}  // namespace

tool::value integer(tool::wchars text, bool radix_from_text) {
  bool negative = !text.empty() && text[0] == u'-';
  tool::wchars digits = text;
  if (!digits.empty() && (digits[0] == u'-' || digits[0] == u'+')) digits.prune(1);
  bool exponent = digits.index_of(u'e') >= 0 || digits.index_of(u'E') >= 0;
  // The digit loop below would stop at the "e"; read as a double, "1e3" gives 1000.
  if (exponent) {
    tool::wchars rest = text;
    return tool::value::make_int(tool::saturate_int32(tool::parse_double(rest, 0)));
  }
  // The sign is already off, so a leading zero is seen behind it too: with radix_from_text "-010"
  // gives -8, without it -10. A lone "0" stays decimal.
  unsigned radix = radix_from_text && digits.length > 1 && digits[0] == u'0' ? 8 : 10;
  int64_t n = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c >= u'0' + char16_t(radix)) break;
    // Once n passes 2147483648 further digits are dropped, which keeps the 64-bit sum from
    // overflowing and still leaves it beyond the range that the clamp cuts to. The one extra step
    // lets -2147483648 through exactly.
    if (n <= int64_t(INT32_MAX) + 1) n = n * radix + (c - u'0');
  }
  if (negative) n = -n;
  return tool::value::make_int(tool::clamp_int32(n));
}

tool::value real(tool::wchars text) {
  tool::wchars rest = text;
  double d = tool::parse_double(rest, 0);
  // Text left over after the number makes the whole value 0.
  return tool::value::make_float(rest.empty() ? d : 0.0);
}

tool::value dimension(tool::wchars text) {
  length l;
  l.parse(text, length::mode_pixels);
  // On undefined, css_parse_value_item gives up the declaration and skips its rest.
  return l.is_undefined() ? tool::value() : l.to_value();
}

tool::value time(tool::wchars text) {
  number_and_unit n = split(text);
  // The scanner's time units are "s" and "ms", so the first letter decides; durations are in
  // seconds and "250ms" gives 0.25.
  bool milliseconds = !n.unit.empty() && n.unit[0] == u'm';
  return tool::value::make_duration(milliseconds ? n.number / 1000.0 : n.number);
}

tool::value angle(tool::wchars text) {
  number_and_unit n = split(text);
  constexpr double turn = 2 * std::numbers::pi;
  // Radians, and a number without a known unit, pass unchanged. "90deg", "100grad" and "0.25turn"
  // all give a quarter of a turn, about 1.5708.
  double radians = n.number;
  if (n.unit == tool::wchars(u"deg")) radians = n.number * turn / 360.0;
  else if (n.unit == tool::wchars(u"grad")) radians = n.number * turn / 400.0;
  else if (n.unit == tool::wchars(u"turn")) radians = n.number * turn;
  return tool::value::make_angle(radians);
}

tool::value resolution(tool::wchars text) {
  number_and_unit n = split(text);
  return tool::value::make_int(tool::saturate_int32(n.number), 1);
}

tool::value color(tool::wchars text) {
  gool::color_ref c = parse_color_name_value(text);
  // Undefined tells word_value that the name is no colour, and it goes on to try a length.
  return c == gool::color_unset ? tool::value() : tool::value::make_color(c);
}

tool::value function_text(int k, tool::wchars text, const tool::string& base_url) {
  switch (k) {
    case css_token::url: {
      tool::string reference = css_narrow(text);
      // Only url() is resolved against the base; path() and icon() keep their text as written.
      tool::string resolved = tool::url::resolve(base_url.to_slice(), reference.to_slice());
      tool::ustring wide = tool::ustring::construct_utf8(
          tool::bytes(reinterpret_cast<const uint8_t*>(resolved.c_str()), resolved.length()));
      return tool::value::make_string_shared(wide, tool::value::string_url);
    }
    case css_token::path: return tool::value::make_string(text, tool::value::string_path);
    case css_token::icon: return tool::value::make_string(text, tool::value::string_icon);
    case css_token::selector: return tool::value::make_string(text);
    // The scanner takes this argument raw, so spaces inside the parentheses are still there; only
    // the local view is narrowed.
    case css_token::library: {
      while (!text.empty() && tool::is_space(text[0])) text.prune(1);
      while (!text.empty() && tool::is_space(text.last())) --text.length;
      return tool::value::make_string(text, 5);
    }
    default: return tool::value();
  }
}

}  // namespace html::css_token_value
