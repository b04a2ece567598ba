// The element's own value: the typed "value" attribute (read by "as"), else the "key" as a
// symbol, else the element's text; and attribute text read as the type "as" names.
#include <charconv>

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "tool/text/ascii.h"
#include "tool/value/value.h"

namespace html {

namespace {

// The text as ASCII; false for any other character.
bool typed_ascii_copy(tool::wchars text, tool::string& out) {
  for (char16_t c : text)
    if (c >= 0x80) return false;
  out = tool::string(tool::chars());
  for (char16_t c : text) out.append(char(c));
  return true;
}

// An optional sign and base-10 digits using the whole text, within 32 bits.
bool typed_read_integer(tool::wchars text, tool::value& out) {
  tool::string s;
  if (!typed_ascii_copy(text, s) || s.is_empty()) return false;
  const char* b = s.c_str();
  const char* e = b + s.length();
  if (*b == '+') ++b;
  if (b == e || (*b == '-' && b + 1 == e)) return false;
  int32_t n = 0;
  auto r = std::from_chars(b, e, n);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = tool::value::make_int(n);
  return true;
}

// A finite decimal number using the whole text.
bool typed_read_float(tool::wchars text, tool::value& out) {
  tool::string s;
  if (!typed_ascii_copy(text, s) || s.is_empty()) return false;
  const char* b = s.c_str();
  const char* e = b + s.length();
  if (*b == '+') ++b;
  const char* digits = b < e && *b == '-' ? b + 1 : b;
  if (digits == e || !(tool::ascii::is_digit(*digits) || *digits == '.')) return false;
  double d = 0;
  auto r = std::from_chars(b, e, d);
  if (r.ec != std::errc() || r.ptr != e) return false;
  out = tool::value::make_float(d);
  return true;
}

tool::value value_typed_by_as(const tool::ustring& text, const tool::ustring& as) {
  if (as == u"string" || as == u"integer" || as == u"float" || as == u"numeric")
    return typed_attribute_value(text.to_slice(), as.to_slice());
  tool::value v;
  tool::value::parse_literal(v, text.to_slice());
  return v;
}

}  // namespace

tool::value typed_attribute_value(tool::wchars text, tool::wchars kind) {
  tool::value out;
  if (text.length == 0) return tool::value::make_string(text);
  bool integer = kind == tool::wchars(u"numeric") || kind == tool::wchars(u"integer");
  bool floating = kind == tool::wchars(u"numeric") || kind == tool::wchars(u"float");
  if (integer && typed_read_integer(text, out)) return out;
  if (floating && typed_read_float(text, out)) return out;
  return tool::value::make_string(text);
}

bool element::get_value_attribute(tool::value& out) const {
  tool::ustring text, as;
  if (!attributes.try_get(attribute::id_value, text)) return false;
  out = attributes.try_get(attribute::id_as, as) ? value_typed_by_as(text, as) : tool::value();
  if (out.is_undefined()) out = tool::value::make_string(text.to_slice());
  return true;
}

bool element::get_own_value(view*, tool::value& out) {
  if (get_value_attribute(out)) return true;
  tool::ustring key;
  if (attributes.try_get(attribute::id_key, key)) return out = tool::value::make_symbol(key.to_slice()), true;
  out = tool::value::make_string(get_text().to_slice());
  return true;
}

}  // namespace html
