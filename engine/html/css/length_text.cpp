// CSS lengths from text and back: the number and its unit suffix, the length keywords, and the
// printed forms.
#include <cmath>

#include "html/css/length.h"
#include "tool/format/css_number.h"
#include "tool/format/format.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

// Serves two tables: the keywords with their codes, and in whole_suffix_unit the suffixes with
// their units.
struct length_keyword_row {
  const char16_t* text;
  int32_t code;
};

// The first row of a code is the text printed for it.
constexpr length_keyword_row keyword_rows[] = {
    {u"none", 0},
    {u"xx-small", 2},
    {u"x-small", 3},
    {u"small", 4},
    {u"medium", 5},
    {u"large", 6},
    {u"x-large", 7},
    {u"xx-large", 8},
    {u"thin", 9},
    {u"thick", 10},
    {u"auto", 11},
    {u"inherit", 13},
    {u"min-content", 14},
    {u"min-intrinsic", 14},
    {u"max-content", 15},
    {u"max-intrinsic", 15},
    {u"ui-scale", 16},
    {u"cover", 17},
    {u"contain", 18},
    {u"system-scrollbar-height", 19},
    {u"window-scrollbar-height", 19},
    {u"system-scrollbar-width", 20},
    {u"window-scrollbar-width", 20},
    {u"system-small-icon-height", 21},
    {u"window-icon-height", 21},
    {u"system-small-icon-width", 22},
    {u"window-icon-width", 22},
    {u"system-border-width", 23},
    {u"window-border-width", 23},
    {u"system-3d-border-width", 24},
    {u"window-caption-height", 25},
    {u"window-button-height", 26},
    {u"window-button-width", 27},
    {u"window-frame-width", 28},
};

// The suffix printed after the number, or null for units printed otherwise.
const char16_t* unit_suffix(int32_t unit) {
  // Percentages, keywords and calc get their text in unit_name. An undefined length and a font
  // step have no text at all, so they print as an empty string.
  switch (unit) {
    case length::em: return u"em";
    case length::ex: return u"ex";
    case length::flex: return u"*";
    case length::px: return u"px";
    case length::in: return u"in";
    case length::cm: return u"cm";
    case length::mm: return u"mm";
    case length::pt: return u"pt";
    case length::pc: return u"pc";
    case length::dip: return u"dip";
    case length::number: return u"#";
    case length::vw: return u"vw";
    case length::vh: return u"vh";
    case length::vmin: return u"vmin";
    case length::vmax: return u"vmax";
    case length::rem: return u"rem";
    case length::ppx: return u"ppx";
    case length::ch: return u"ch";
    default: return nullptr;
  }
}

// The unit of a whole suffix of two to four characters; 0 for none of them.
int32_t whole_suffix_unit(tool::wchars s) {
  // The match is exact and case-sensitive. The signs %, * and # are not listed because parse
  // handles them itself.
  static constexpr length_keyword_row suffixes[] = {
      {u"px", length::px}, {u"pt", length::pt},   {u"em", length::em},     {u"ex", length::ex},
      {u"ch", length::ch}, {u"in", length::in},   {u"cm", length::cm},     {u"mm", length::mm},
      {u"pc", length::pc}, {u"vw", length::vw},   {u"vh", length::vh},     {u"dip", length::dip},
      {u"ppx", length::ppx}, {u"rem", length::rem}, {u"vmin", length::vmin}, {u"vmax", length::vmax},
  };
  for (const length_keyword_row& r : suffixes)
    if (s == tool::wchars(r.text)) return r.code;
  // 0 is also the undefined unit, so no real unit can be mistaken for a failed lookup.
  return 0;
}

// Single-precision steps of percentages.
int32_t float_thousandths(float number) {
  // The product is rounded to float before it is widened; multiplying in double could give another
  // last digit. parse, parse_prefix and set_percent all come through here, so they store the same
  // number for the same percentage.
  float product = number * 1000.0f;
  return length::thousandths(double(product));
}

}  // namespace

int32_t length::thousandths(double number) {
  // 2.5 gives 3 and -2.5 gives -3. The symmetric range keeps INT32_MIN out of the results, so
  // to_fixed can use it for NaN.
  return int32_t(tool::saturate_to(tool::round_half_away(number), -INT32_MAX, INT32_MAX));
}

const char16_t* length::keyword_name(int32_t code) {
  // The first match wins, so code 14 prints as min-content even if it was read from min-intrinsic.
  for (const length_keyword_row& r : keyword_rows)
    if (r.code == code) return r.text;
  return nullptr;
}

bool length::parse_keyword(tool::wchars text) {
  clear();
  // A lone star is one flex share, 1000 thousandths.
  if (text == tool::wchars(u"*")) return set_main(flex, 1000), true;
  // Steps are stored unscaled; resolve_font_size later moves that many places in its size table.
  if (text == tool::wchars(u"smaller")) return set_main(font_step, -1), true;
  if (text == tool::wchars(u"larger")) return set_main(font_step, 1), true;
  // The loop below reads text[0], so empty text has to leave before it.
  if (text.empty()) return false;
  // Every word of a declared value is tried here: the first letter rules out most rows cheaply.
  for (const length_keyword_row& r : keyword_rows) {
    if (r.text[0] != text[0] || text != tool::wchars(r.text)) continue;
    // These words have rows so that their codes can be printed, but they are refused as lengths
    // here and leave the length undefined.
    if (r.code == kw_none || r.code == kw_inherit || r.code == kw_cover || r.code == kw_contain) return false;
    set_main(keyword, r.code);
    return true;
  }
  return false;
}

void length::parse(tool::wchars text, int mode) {
  clear();
  if (text.empty()) return;
  if (text == tool::wchars(u"*")) return set_main(flex, 1000);
  tool::wchars rest = text;
  float number = 0;
  tool::read_float_w(rest, number);
  // Nothing was consumed, so the text does not start with a number and can only be a keyword.
  if (rest.length == text.length) {
    parse_keyword(text);
    return;
  }
  double thousand = double(number) * 1000.0;
  if (rest.empty()) {
    // The mode decides only for a number without a suffix. In mode_fraction 0.25 is 250
    // thousandths, times 100 is 25000, or 25%. An unknown mode leaves the length undefined.
    switch (mode) {
      case mode_number: return set_main(length::number, thousandths(thousand));
      case mode_pixels: return set_main(ppx, thousandths(thousand));
      case mode_dip: return set_main(dip, thousandths(thousand));
      case mode_fraction: return set_main(percent, thousandths(thousand * 100.0));
      default: return;
    }
  }
  if (rest.length == 1) {
    switch (rest[0]) {
      case u'%': return set_main(percent, float_thousandths(number));
      case u'*': return set_main(flex, thousandths(thousand));
      // The # suffix drops the fraction: 2.7# stores 2000, while a bare 2.7 in mode_number keeps
      // 2700.
      case u'#': return set_main(length::number, thousandths(std::trunc(double(number)) * 1000.0));
    }
  }
  // A double percent sign is a flex share in hundredths: 50%% is 50000 / 100 = 500, the same as
  // 0.5*.
  if (rest == tool::wchars(u"%%")) return set_main(flex, thousandths(thousand / 100.0));
  int32_t unit = whole_suffix_unit(rest);
  // Any suffix not recognised so far, a single letter included, is read as px.
  set_main(unit ? unit : px, thousandths(thousand));
}

length length::parse_prefix(tool::wchars& text) {
  tool::wchars rest = text;
  float number = 0;
  tool::read_float_w(rest, number);
  length l;
  // Without a leading number the result is undefined and text has not moved, so the caller can try
  // another reader on it.
  if (rest.length == text.length) return l;
  tool::length_unit_match m = tool::parse_length_unit(rest);
  // The range test relies on vw, vh, vmin and vmax having consecutive codes in unit_code.
  bool single = m.unit == percent || (m.unit >= vw && m.unit <= vmax);
  // l is fresh and owns no expression, so its fields can be set without clearing. A number with no
  // unit becomes a plain number.
  l.main_.unit = m.unit ? m.unit : length::number;
  l.main_.number = single ? float_thousandths(number) : thousandths(double(number) * 1000.0);
  rest.prune(m.used);
  text = rest;
  return l;
}

void length::set_percent(float percent_value) { set_main(percent, float_thousandths(percent_value)); }

tool::ustring length::unit_name() const {
  // For the percentage units the name includes the value, cut to whole percent: 33.5% is stored as
  // 33500 and prints as 33%.
  int32_t n = stored();
  switch (main_.unit) {
    case percent: return tool::format(u"%d%%", n / 1000);
    case width_percent: return tool::format(u"width(%d%%)", n / 1000);
    case height_percent: return tool::format(u"height(%d%%)", n / 1000);
    case calc: return tool::ustring(u"calc()");
    case keyword: {
      const char16_t* name = keyword_name(n);
      return name ? tool::ustring(name) : tool::ustring();
    }
    default: {
      const char16_t* suffix = unit_suffix(main_.unit);
      return suffix ? tool::ustring(suffix) : tool::ustring();
    }
  }
}

tool::ustring length::to_string() const {
  tool::ustring name = unit_name();
  if (name.is_empty()) return name;
  // For these units unit_name already gave the complete text, so no number is put in front.
  switch (main_.unit) {
    case percent:
    case keyword:
    case calc:
    case width_percent:
    case height_percent: return name;
  }
  int32_t n = stored();
  // Whole values are printed as integers and the rest with %g: 12000 gives 12px and 1500 gives
  // 1.5px.
  if (n % 1000 == 0) return tool::format(u"%d%s", n / 1000, name.c_str());
  return tool::format(u"%g%s", double(n) / 1000.0, name.c_str());
}

}  // namespace html
