// Keyword vocabularies of keyword-valued properties: a table of {number, keyword} rows under a
// registered name, with the word parser, the value parsers (a bool form that writes only on
// success, and a result form that answers the not-set marker for anything unrecognised) and
// the converter of a stored number back to a value. A table is a value enumeration, so an
// enumeration value that points at it prints as its keyword.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace html {

using keyword_row = tool::enum_item;

struct keyword_table : tool::enum_def {
  const char16_t* name;
  tool::slice<keyword_row> rows() const { return tool::slice<keyword_row>(items, count); }
};

namespace keyword_marker {
constexpr int32_t not_set = INT32_MIN;
constexpr int32_t inherit = INT32_MIN + 1;
}  // namespace keyword_marker

// "inherit" in any case gives the inherit marker; otherwise the first row whose keyword equals
// the word without regard to case. False, with out unchanged, for any other word.
bool parse_keyword(int32_t& out, tool::wchars word, tool::slice<keyword_row> rows);
// A value: inherit and unset by their null kinds, none and auto as words, an enumeration of
// this table, a string's text, an integer as it is.
bool parse_keyword_value(const keyword_table& table, int32_t& out, const tool::value& v);
int32_t keyword_from_value(const keyword_table& table, const tool::value& v);
// The stored number as a value: undefined for not set, the null kind inherit, else an
// enumeration value of the table.
tool::value keyword_to_value(const keyword_table& table, int32_t n);

// "appearance": auto 0, none 1, default 2.
const keyword_table& appearance_keywords();
bool parse_appearance(int32_t& out, tool::wchars word);
bool parse_appearance_value(int32_t& out, const tool::value& v);
int32_t appearance_from_value(const tool::value& v);

// "content-isolate": not-isolate 0, isolate 1.
const keyword_table& content_isolate_keywords();
bool parse_content_isolate(int32_t& out, tool::wchars word);
bool parse_content_isolate_value(int32_t& out, const tool::value& v);
int32_t content_isolate_from_value(const tool::value& v);

// "font-style": normal 0, italic 1, oblique 2.
const keyword_table& font_style_keywords();
bool parse_font_style(int32_t& out, tool::wchars word);
bool parse_font_style_value(int32_t& out, const tool::value& v);
int32_t font_style_from_value(const tool::value& v);
tool::value font_style_to_value(int32_t n);

// "flow": the layout flows, several names to a code (default 0 ... svg-element 17).
const keyword_table& flow_names();

}  // namespace html
