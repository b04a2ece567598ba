// The constant tables behind the character classes and the case mapping, generated at build
// time from the Unicode Character Database 5.1.0 by gen_uchar_tables.mjs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/unicode/uchar_class.h"

namespace tool::uchar_tables {

struct code_range {
  char32_t first;
  char32_t last;  // inclusive
};
// The sorted ranges of class k are class_ranges[class_range_starts[k] .. class_range_starts[k + 1]).
extern const code_range class_ranges[];
extern const uint32_t class_range_starts[uchar_class_count + 1];

// Rows sorted by letter: upper-case rows hold {letter, lower, title}, lower-case rows
// {letter, upper, title}, title-case rows {letter, upper, lower}.
struct case_row {
  char32_t letter;
  char32_t first;
  char32_t second;
};
extern const case_row upper_case_rows[];
extern const case_row lower_case_rows[];
extern const case_row title_case_rows[];
extern const size_t upper_case_row_count;
extern const size_t lower_case_row_count;
extern const size_t title_case_row_count;

}  // namespace tool::uchar_tables
