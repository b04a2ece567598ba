// Declared-value helpers: inherit tests, currentcolor, variable references, font weights and
// single words.
#include "html/style/style_values.h"

#include <algorithm>

#include "html/css/color_text.h"
#include "html/css/length.h"
#include "html/style/keyword_table.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html {

// A null carries its kind in its units, so the other null kinds, such as none, are not taken for
// inherit.
bool is_inherit_value(const tool::value& v) {
  if (v.type() == tool::value::t_null) return v.units() == tool::value::null_inherit;
  return v.type() == tool::value::t_length && v.units() == tool::value::unit_keyword &&
         int32_t(v.bits()) == length::kw_inherit;
}

tool::value make_currentcolor_value() {
  auto* call = new tool::function_value();
  call->name = u"currentcolor";
  return tool::value::make_function(call);
}

bool is_currentcolor_value(const tool::value& v) {
  if (v.is_string()) return v.get_chars() == tool::wchars(u"currentcolor");
  return v.is_function() && v.get_function()->name.to_slice() == tool::wchars(u"currentcolor");
}

// The outputs are written only on success, and the fallback only when the call has a second
// argument. A caller that must tell whether there was one has to pass in a value it can recognise.
bool parse_var_reference(const tool::value& v, tool::string& name, tool::value& fallback) {
  const tool::function_value* f = v.is_function() ? v.get_function() : nullptr;
  if (!f) return false;
  if (f->name != tool::wchars(u"var") && f->name != tool::wchars(u"color") && f->name != tool::wchars(u"length"))
    return false;
  const tool::value& first = f->items.value_at(0);
  if (f->items.size() == 0 || !first.is_string()) return false;
  tool::wchars text = first.get_chars();
  // "--accent" and "accent" both name the variable "accent"; a bare "--" leaves an empty name.
  if (text.length >= 2 && text[0] == u'-' && text[1] == u'-') text.prune(2);
  tool::wide_to_ansi(name, text);
  if (f->items.size() > 1) fallback = f->items.value_at(1);
  return true;
}

// The output is left alone when the value is refused.
bool parse_font_weight_value(int32_t& out, const tool::value& v) {
  if (is_inherit_value(v)) return out = keyword_marker::inherit, true;
  if (v.type() == tool::value::t_int) {
    if (v.units() != 0) return false;
    return out = v.get_int32(), true;
  }
  if (!v.is_string()) return false;
  tool::wchars text = v.get_chars();
  struct word {
    const char16_t* text;
    int32_t weight;
  };
  // "bolder" and "lighter" are fixed weights here, not steps from the parent's weight.
  static constexpr word words[] = {{u"bold", 700}, {u"normal", 400}, {u"bolder", 900}, {u"lighter", 200}};
  for (const word& w : words)
    if (text == tool::wchars(w.text)) return out = w.weight, true;
  // A whole signed decimal, saturated to 32 bits rather than wrapped.
  bool negative = !text.empty() && text[0] == u'-';
  // Skips one sign. Empty text and a lone sign then have no digits left and are refused below.
  size_t i = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (i == text.length) return false;
  int64_t n = 0;
  for (; i < text.length; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    // Clamping at each digit keeps n * 10 far inside 64 bits however long the text is. The limit
    // is one above INT32_MAX so that a negative number can reach INT32_MIN: "99999999999" stops at
    // 2147483648 and ends as 2147483647, and with a minus sign as -2147483648.
    n = std::min<int64_t>(n * 10 + (text[i] - u'0'), int64_t(INT32_MAX) + 1);
  }
  n = negative ? -n : std::min<int64_t>(n, INT32_MAX);
  return out = int32_t(n), true;
}

// The order of the tests decides what a word becomes. Variable names are taken out before the
// length parser can see them, and a colour name is tried only when the word is no length, so
// "12px" ends as a length and "red" as a colour.
tool::value word_to_value(tool::wchars word) {
  if (word.length >= 2 && word[0] == u'-' && word[1] == u'-') return tool::value::make_symbol(word);
  if (word == tool::wchars(u"none")) return tool::value::make_null(tool::value::null_none);
  length l;
  l.parse(word, length::mode_pixels);
  if (!l.is_undefined()) return l.to_value();
  gool::color_ref c = parse_color_name_value(word);
  if (c != gool::color_unset) return tool::value::make_color(c);
  return tool::value::make_symbol(word);
}

}  // namespace html
