// Case mapping: the letter's class picks one sorted block of case rows, searched by bisection.
#include "tool/unicode/case_mapping.h"

#include <algorithm>
#include <cstddef>

#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"
#include "tool/unicode/uchar_tables.h"

namespace tool {

namespace {

using uchar_tables::case_row;

const case_row* find_row(const case_row* rows, size_t count, char32_t c) {
  const case_row* end = rows + count;
  const case_row* row = std::lower_bound(rows, end, c, [](const case_row& r, char32_t v) { return r.letter < v; });
  return row != end && row->letter == c ? row : nullptr;
}

// The form in the chosen column of the first block whose class c belongs to, else c.
struct case_source {
  uchar_class letter_class;
  const case_row* rows;
  size_t count;
  char32_t case_row::*column;
};

char32_t map_case(char32_t c, const case_source& a, const case_source& b) {
  for (const case_source* s : {&a, &b}) {
    if (!char_has_class(c, class_mask(s->letter_class))) continue;
    const case_row* row = find_row(s->rows, s->count, c);
    return row ? row->*s->column : c;
  }
  return c;
}

}  // namespace

// Below 0x80 only the 26 letters change case; keywords and names, nearly all ASCII, take that
// path without the class tests and the row search.
char32_t char_to_upper(char32_t c) {
  if (c < 0x80) return ascii::to_upper(c);
  return map_case(c,
                  {uchar_class::lower_letter, uchar_tables::lower_case_rows, uchar_tables::lower_case_row_count,
                   &case_row::first},
                  {uchar_class::title_letter, uchar_tables::title_case_rows, uchar_tables::title_case_row_count,
                   &case_row::first});
}

char32_t char_to_lower(char32_t c) {
  if (c < 0x80) return ascii::to_lower(c);
  return map_case(c,
                  {uchar_class::upper_letter, uchar_tables::upper_case_rows, uchar_tables::upper_case_row_count,
                   &case_row::first},
                  {uchar_class::title_letter, uchar_tables::title_case_rows, uchar_tables::title_case_row_count,
                   &case_row::second});
}

bool equal_ignoring_case(wchars a, wchars b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (a[i] != b[i] && char_to_lower(a[i]) != char_to_lower(b[i])) return false;
  return true;
}

}  // namespace tool
