// The keyword parsers shared by every vocabulary, and the vocabularies that the style sheet
// parser and the declaration lists read.
#include "html/style/keyword_table.h"

#include <iterator>

#include "tool/unicode/case_mapping.h"

namespace html {

namespace {

constexpr keyword_row appearance_rows[] = {{0, u"auto"}, {1, u"none"}, {2, u"default"}};
// This object's address is the vocabulary's identity: enumeration values carry it, and
// parse_keyword_value compares against it. Code must therefore pass the table by reference and
// never copy it.
constexpr keyword_table appearance_table{{appearance_rows, std::size(appearance_rows)}, u"appearance"};

constexpr keyword_row content_isolate_rows[] = {{0, u"not-isolate"}, {1, u"isolate"}};
constexpr keyword_table content_isolate_table{{content_isolate_rows, std::size(content_isolate_rows)},
                                              u"content-isolate"};

constexpr keyword_row font_style_rows[] = {{0, u"normal"}, {1, u"italic"}, {2, u"oblique"}};
constexpr keyword_table font_style_table{{font_style_rows, std::size(font_style_rows)}, u"font-style"};

// Numbers are not row positions, so each row states its own: columns is 13 but sits between grid 5
// and table 7, and 6, 12 and 15 have no keyword. Synonyms share a number, so horizontal-wrap,
// horizontal-flow and h-flow all store 3.
constexpr keyword_row flow_rows[] = {
    {0, u"default"},          {1, u"vertical"},      {2, u"horizontal"},  {3, u"horizontal-wrap"},
    {3, u"horizontal-flow"},  {3, u"h-flow"},        {4, u"vertical-wrap"}, {4, u"vertical-flow"},
    {4, u"v-flow"},           {5, u"grid"},          {13, u"columns"},    {7, u"table"},
    {8, u"table-fixed"},      {11, u"table-row"},    {9, u"stack"},       {14, u"null"},
    {10, u"text"},            {16, u"svg"},          {17, u"svg-element"},
};
constexpr keyword_table flow_table{{flow_rows, std::size(flow_rows)}, u"flow"};

}  // namespace

const keyword_table& flow_names() { return flow_table; }

bool parse_keyword(int32_t& out, tool::wchars word, tool::slice<keyword_row> rows) {
  // Tested ahead of the rows, so no table can give this word a number of its own. The comma
  // expression stores the marker and then returns true.
  if (tool::equal_ignoring_case(word, tool::wchars(u"inherit"))) return out = keyword_marker::inherit, true;
  for (const keyword_row& r : rows)
    if (tool::equal_ignoring_case(word, tool::wchars(r.name))) return out = r.code, true;
  return false;
}

bool parse_keyword_value(const keyword_table& table, int32_t& out, const tool::value& v) {
  switch (v.type()) {
    case tool::value::t_null:
      // For a null value, units() holds which kind of null it is.
      switch (v.units()) {
        case tool::value::null_inherit: return out = keyword_marker::inherit, true;
        // Unset counts as success here, so the bool form tells it apart from an unrecognised
        // value, while keyword_from_value answers the same marker for both.
        case tool::value::null_unset: return out = keyword_marker::not_set, true;
        // Looked up as a word because its number differs by table: appearance gives 1, while
        // font-style has no such row and so returns false with out unchanged.
        case tool::value::null_none: return parse_keyword(out, tool::wchars(u"none"), table.rows());
        case tool::value::null_auto: return parse_keyword(out, tool::wchars(u"auto"), table.rows());
        default: return false;
      }
    case tool::value::t_enum:
      // A number means something only within its own table: 2 is oblique in font-style but default
      // in appearance, so another table's value is refused.
      if (v.get_enum() != &table) return false;
      return out = int32_t(v.units()), true;
    case tool::value::t_string: return parse_keyword(out, v.get_chars(), table.rows());
    // Not checked against the rows: 99 is stored as 99 even when no keyword has that number.
    case tool::value::t_int: return out = v.get_int32(), true;
    default: return false;
  }
}

int32_t keyword_from_value(const keyword_table& table, const tool::value& v) {
  // The parser leaves out alone on failure, so this starting value is the answer for anything
  // unrecognised and the bool result can be dropped.
  int32_t out = keyword_marker::not_set;
  parse_keyword_value(table, out, v);
  return out;
}

tool::value keyword_to_value(const keyword_table& table, int32_t n) {
  // Both markers are handled before make_enum because neither is a row of the table. The
  // enumeration value made below refers to the table, so the table must outlive it;
  // parse_keyword_value with the same table reads it back to the same number.
  if (n == keyword_marker::not_set) return tool::value();
  if (n == keyword_marker::inherit) return tool::value::make_null(tool::value::null_inherit);
  return tool::value::make_enum(&table, n);
}

const keyword_table& appearance_keywords() { return appearance_table; }
bool parse_appearance(int32_t& out, tool::wchars word) { return parse_keyword(out, word, appearance_table.rows()); }
bool parse_appearance_value(int32_t& out, const tool::value& v) { return parse_keyword_value(appearance_table, out, v); }
int32_t appearance_from_value(const tool::value& v) { return keyword_from_value(appearance_table, v); }

const keyword_table& content_isolate_keywords() { return content_isolate_table; }
bool parse_content_isolate(int32_t& out, tool::wchars word) {
  return parse_keyword(out, word, content_isolate_table.rows());
}
bool parse_content_isolate_value(int32_t& out, const tool::value& v) {
  return parse_keyword_value(content_isolate_table, out, v);
}
int32_t content_isolate_from_value(const tool::value& v) { return keyword_from_value(content_isolate_table, v); }

const keyword_table& font_style_keywords() { return font_style_table; }
bool parse_font_style(int32_t& out, tool::wchars word) { return parse_keyword(out, word, font_style_table.rows()); }
bool parse_font_style_value(int32_t& out, const tool::value& v) { return parse_keyword_value(font_style_table, out, v); }
int32_t font_style_from_value(const tool::value& v) { return keyword_from_value(font_style_table, v); }
tool::value font_style_to_value(int32_t n) { return keyword_to_value(font_style_table, n); }

}  // namespace html
