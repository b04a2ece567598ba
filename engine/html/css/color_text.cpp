// Colour words and channels: the two keywords are exact, colour names are folded to lower
// case before the graphics layer's parser sees them.
#include "html/css/color_text.h"

#include "tool/format/saturate.h"
#include "tool/text/string.h"
#include "tool/text/string_convert.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

constexpr gool::color_ref transparent_word = 0xFFFFFFFFu;

// A percentage length value, or a length() call around one: the percentage.
bool percentage_of(const tool::value& v, double& percent) {
  const tool::value* l = &v;
  if (v.is_function()) {
    const tool::function_value* f = v.get_function();
    if (!f || f->name != tool::wchars(u"length") || f->items.size() != 1) return false;
    l = &f->items.value_at(0);
  }
  if (l->type() != tool::value::t_length || l->units() != tool::value::unit_percent) return false;
  percent = double(int32_t(l->bits())) / 1000.0;
  return true;
}

// The fraction of 255, truncated; false for a value that is neither a fraction nor a percentage.
bool fraction_channel(const tool::value& v, uint8_t& out) {
  double percent = 0;
  if (percentage_of(v, percent)) return out = uint8_t(tool::saturate_to(percent / 100.0 * 255.0, 0, 255)), true;
  if (v.type() == tool::value::t_float) return out = uint8_t(tool::saturate_to(v.raw_double() * 255.0, 0, 255)), true;
  return false;
}

}  // namespace

bool fraction_from_value(const tool::value& v, double& out) {
  double percent = 0;
  if (percentage_of(v, percent)) return out = percent / 100.0, true;
  if (v.type() == tool::value::t_float) return out = v.raw_double(), true;
  return false;
}

gool::color_ref parse_color_name_value(tool::wchars text) {
  if (text.empty()) return gool::color_unset;
  if (text == tool::wchars(u"inherit")) return gool::color_inherit;
  if (text == tool::wchars(u"none")) return transparent_word;
  // Short ASCII words, nearly every keyword a value names, are lower-cased on the stack.
  char word[32];
  bool ascii = text.length <= sizeof word;
  for (size_t i = 0; ascii && i < text.length; ++i) {
    ascii = text[i] < 0x80;
    word[i] = text[i] >= u'A' && text[i] <= u'Z' ? char(text[i] - u'A' + u'a') : char(text[i]);
  }
  if (ascii) {
    tool::chars w(word, text.length);
    // A plain word can only be a colour's name: the forms with "#" or "(" are not tried.
    if (w.first() != '#' && w.index_of('(') < 0) return gool::color_by_name(w).value_or(gool::color_unset);
    return gool::parse_color(w);
  }
  tool::string narrow;
  tool::wide_to_ansi(narrow, text);
  char* p = narrow.head();
  for (size_t i = 0; i < narrow.length(); ++i)
    if (p[i] >= 'A' && p[i] <= 'Z') p[i] = char(p[i] - 'A' + 'a');
  return gool::parse_color(narrow.to_slice());
}

bool color_channel_from_value(const tool::value& v, uint8_t& out) {
  if (v.type() == tool::value::t_int) return out = uint8_t(v.bits()), true;
  return fraction_channel(v, out);
}

bool alpha_from_value(const tool::value& v, uint8_t& out) {
  if (v.type() == tool::value::t_int) return out = uint8_t(-int64_t(int32_t(v.bits()))), true;
  return fraction_channel(v, out);
}

}  // namespace html
