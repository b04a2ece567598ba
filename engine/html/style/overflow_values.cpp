// The overflow, float, page-break, mapping, popup-position and drag-and-drop parsers.
#include "html/style/overflow_values.h"

#include <algorithm>

#include "html/css/length.h"
#include "html/style/keyword_tables.h"
#include "html/style/style_markers.h"
#include "html/style/style_values.h"
#include "html/style/value_parsers.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// The sheet gives "none", "inherit" and "auto" as null values whose units hold the kind, so both
// the type and the units must match. A string that spells "none" does not pass this test.
bool overflow_null_is(const tool::value& v, uint32_t kind) { return v.type() == tool::value::t_null && v.units() == kind; }

// The code of a word among the rows; exact text.
bool overflow_word_code(int32_t& out, const tool::value& v, tool::slice<keyword_row> rows) {
  // When the value is no string or no row matches, the result stays as the caller had it, so a
  // refused word does not disturb the style field behind it.
  if (!v.is_string()) return false;
  for (const keyword_row& row : rows)
    if (v.get_chars() == tool::wchars(row.name)) return out = row.code, true;
  return false;
}

// The order is part of the stored format: a word's index is the number of its 3-bit field in the
// mapping word. The two background words must stay at 3 and 4 and the two foreground words at 5
// and 6, because the masks for "background" and "foreground" are built from those positions.
constexpr const char16_t* mapping_group_words[] = {u"margin",          u"padding",          u"border",
                                                   u"background-position", u"background-image", u"foreground-position",
                                                   u"foreground-image",    u"list-style-image", u"layout",
                                                   u"alignment"};
// Ten groups of three bits fill bits 0 to 29; these are the two bits above them, which a plain
// keyword carries over from the old word.
constexpr uint32_t mapping_kept_bits = 0xC0000000u;

// Repeats one code in each group field. Code 2, for example, gives 0x12492492: binary 010 ten
// times over.
uint32_t mapping_all(uint32_t code) {
  uint32_t word = 0;
  for (int group = 0; group < 10; ++group) word |= code << (3 * group);
  return word;
}

// The groups a word names, as a mask of group indexes; 0 for an unknown word.
uint32_t mapping_groups_of(const tool::value& v) {
  tool::ustring text = v.to_string();
  // Two neighbouring groups at once: 3 << 3 is 24, which is bits 3 and 4, the position and the
  // image of the background.
  if (text == u"background") return 3u << 3;
  if (text == u"foreground") return 3u << 5;
  for (uint32_t group = 0; group < 10; ++group)
    if (text == mapping_group_words[group]) return 1u << group;
  return 0;
}

// The index is the stored code. Entry 0 is empty because 0 stands for "no such name", so the
// search starts at 1.
constexpr const char16_t* mapping_codes[] = {nullptr, u"inherit", u"none", u"left-to-right", u"top-to-right"};

uint32_t mapping_code_of(tool::wchars name) {
  for (uint32_t code = 1; code < 5; ++code)
    if (name == tool::wchars(mapping_codes[code])) return code;
  return 0;
}

// Reads one item as either a keyword for all ten groups or a call whose name is the code and whose
// arguments are the groups. The result is written only once the whole item is accepted.
bool mapping_item(uint32_t& out, const tool::value& v) {
  uint32_t code = 0;
  // "none" and "inherit" are taken from their null kinds, so for a string only the two direction
  // names, codes 3 and 4, count here. As the name of a call, any of the four is accepted.
  if (overflow_null_is(v, tool::value::null_none)) code = 2;
  else if (overflow_null_is(v, tool::value::null_inherit)) code = 1;
  else if (v.is_string() && mapping_code_of(v.get_chars()) >= 3) code = mapping_code_of(v.get_chars());
  if (code) return out = (out & mapping_kept_bits) | mapping_all(code), true;
  const tool::function_value* call = v.is_function() ? v.get_function() : nullptr;
  if (!call || !(code = mapping_code_of(call->name.to_slice()))) return false;
  // A call starts from an empty word, so groups it does not name end up as 0 and nothing of the
  // old word is kept. left-to-right(margin, background) has code 3 and sets fields 0, 3 and 4: 3 +
  // (3 << 9) + (3 << 12) = 0x3603.
  uint32_t word = 0;
  for (const auto& arg : call->items.items()) {
    // An argument may be a list of words or a single one; the single one is wrapped as a slice of
    // length 1 so that one loop serves both.
    tool::slice<tool::value> words = arg.val.is_array() ? arg.val.array_items() : tool::slice<tool::value>(&arg.val, 1);
    for (const tool::value& w : words) {
      uint32_t groups = mapping_groups_of(w);
      if (!groups) return false;
      // A group named twice does no harm, since the same code is or-ed into the same field.
      for (int group = 0; group < 10; ++group)
        if (groups & (1u << group)) word |= code << (3 * group);
    }
  }
  out = word;
  return true;
}

// Codes 1 to 9 lie like a number pad: 1 to 3 the bottom row, 4 to 6 the middle, 7 to 9 the top.
// "at-head" and "at-top" share 24, "at-tail" and "at-bottom" share 18, so the word that was
// written cannot be told from the code.
constexpr keyword_row popup_position_rows[] = {
    {0, u"default"},      {7, u"top-left"},     {8, u"top-center"},    {9, u"top-right"},    {4, u"middle-left"},
    {5, u"middle-center"}, {6, u"middle-right"}, {1, u"bottom-left"},   {2, u"bottom-center"}, {3, u"bottom-right"},
    {20, u"at-start"},    {22, u"at-end"},      {24, u"at-head"},      {24, u"at-top"},      {18, u"at-tail"},
    {18, u"at-bottom"}};

bool popup_point(int32_t& out, const tool::value& v) {
  tool::ustring text = v.to_string();
  return parse_keyword(out, text.to_slice(), tool::slice<keyword_row>(popup_position_rows, std::size(popup_position_rows)));
}

}  // namespace

bool parse_scroll_manner_value(tool::value& out, const tool::value& v) {
  bool call = v.is_function() && v.get_function()->name.to_slice() == tool::wchars(u"scroll-manner");
  if (!call && !overflow_null_is(v, tool::value::null_none) && !overflow_null_is(v, tool::value::null_inherit)) return false;
  out = v;
  return true;
}

// An integer first item is stored as the code directly; anything else goes through the overflow
// table. The code is written before the second item is looked at, so a refused scroll manner
// answers false with the new code already in place.
bool parse_overflow_value(int32_t& out, tool::value& manner, tool::slice<tool::value> items) {
  if (!items.length || items[0].is_undefined()) return false;
  const tool::value& first = items[0];
  if (first.type() == tool::value::t_int) out = int32_t(first.get_int());
  else if (!parse_keyword_value(overflow_keywords(), out, first)) return false;
  return items.length < 2 || parse_scroll_manner_value(manner, items[1]);
}

bool parse_float_value(tool::value& out, const tool::value& v) {
  if (overflow_null_is(v, tool::value::null_none)) return out = keyword_to_value(float_keywords(), 0), true;
  if (v.is_symbol()) {
    int32_t side = 0;
    constexpr keyword_row sides[] = {{1, u"left"}, {2, u"right"}};
    if (!overflow_word_code(side, v, tool::slice<keyword_row>(sides, 2))) return false;
    return out = keyword_to_value(float_keywords(), side), true;
  }
  out = v;
  return true;
}

bool parse_page_break_value(int32_t& out, const tool::value& v) {
  length l;
  // A length in any other unit is not taken here and goes on to the keyword tests, which refuse
  // it.
  if (l.from_value(v, length::mode_dip) && l.unit() == length::percent) {
    // The stored number is in thousandths: 50000 gives 50, while 250000 gives 250 and is clamped
    // to 100. The range never reaches -1, which stays free for "auto".
    out = std::clamp(int32_t(l.stored() / 1000), 0, 100);
    return true;
  }
  // The sheet gives "auto" as its null kind.
  if (overflow_null_is(v, tool::value::null_auto)) return out = -1, true;
  constexpr keyword_row words[] = {{-1, u"auto"}, {0, u"always"}, {100, u"avoid"}};
  return overflow_word_code(out, v, tool::slice<keyword_row>(words, 3));
}

bool parse_mapping_value(uint32_t& out, tool::slice<tool::value> items) {
  // An empty list is accepted and leaves the word untouched.
  for (const tool::value& v : items)
    if (!mapping_item(out, v)) return false;
  return true;
}

bool parse_popup_position_value(int32_t& first, int32_t& second, tool::slice<tool::value> items) {
  // The first point is stored before the second is parsed, so a pair with a bad second word
  // answers false with the first one changed.
  if (items.length == 2) return popup_point(first, items[0]) && popup_point(second, items[1]);
  if (items.length != 1) return false;
  const tool::value& v = items[0];
  // "none" and "inherit" fill both points, so neither keeps a value from an earlier declaration.
  // The 0 of "none" is also the code of "default".
  if (overflow_null_is(v, tool::value::null_none)) return first = second = 0, true;
  if (is_inherit_value(v)) return first = second = style_marker::inherit, true;
  return popup_point(second, v);
}

bool parse_draggable_value(int32_t& out, const tool::value& v) {
  if (overflow_null_is(v, tool::value::null_none)) return out = 0, true;
  if (is_inherit_value(v)) return out = style_marker::inherit, true;
  // "none" has been taken as 0 above, so the words start at 1.
  constexpr keyword_row words[] = {{1, u"only-copy"}, {2, u"only-move"}, {3, u"copy-move"}};
  return overflow_word_code(out, v, tool::slice<keyword_row>(words, 3));
}

bool parse_drop_value(int32_t& out, const tool::value& v) {
  if (is_inherit_value(v)) return out = style_marker::inherit, true;
  // Here 0 belongs to "insert", so there is no code left for "none" and that value is refused.
  constexpr keyword_row words[] = {{0, u"insert"}, {1, u"recycle"}, {2, u"append"}, {3, u"prepend"}, {4, u"replace"}};
  return overflow_word_code(out, v, tool::slice<keyword_row>(words, 5));
}

}  // namespace html
