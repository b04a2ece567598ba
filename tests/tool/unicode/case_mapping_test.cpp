/*
 * Checks the one-to-one upper and lower case mapping of characters, the generated tables of case
 * rows, and the text comparison that ignores case. The mapping is tested by code point, the tables
 * by their size and order, and the comparison on whole strings.
 */
#include "tool/unicode/case_mapping.h"

#include <gtest/gtest.h>

#include "tool/unicode/uchar_tables.h"

namespace tool {
namespace {

// Mappings need not round-trip: U+0130 lowers to U+0069, yet U+0061 to U+007A raise to plain ASCII
// capitals. A character without a single-character counterpart, such as U+00DF, maps to itself.
TEST(CaseMapping, UpperAndLower) {
  struct Case {
    char32_t c, upper, lower;
  } cases[] = {
      {U'a', U'A', U'a'},       {U'A', U'A', U'a'},       {U'1', U'1', U'1'},
      {0x00DF, 0x00DF, 0x00DF}, {0x01C5, 0x01C4, 0x01C6}, {0x01C4, 0x01C4, 0x01C6},
      {0x01C6, 0x01C4, 0x01C6}, {0x00FF, 0x0178, 0x00FF}, {0x0130, 0x0130, 0x0069},
      {0x0131, 0x0049, 0x0131}, {0x03C2, 0x03A3, 0x03C2}, {0x0410, 0x0410, 0x0430},
      {0x10428, 0x10400, 0x10428},  // Deseret, beyond the BMP
      {0x1F88, 0x1F88, 0x1F88},     // title-case Greek: only the four Latin digraphs are mapped
      {0x24D0, 0x24D0, 0x24D0},     // circled letters are symbols, not letters
      {0x2C65, 0x023A, 0x2C65},     // added in 5.0
      {0xA640, 0xA640, 0xA641},     // added in 5.1
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(k.c));
    EXPECT_EQ(uint32_t(char_to_upper(k.c)), uint32_t(k.upper));
    EXPECT_EQ(uint32_t(char_to_lower(k.c)), uint32_t(k.lower));
  }
}

// Strictly ascending letters also rule out duplicates. The exact counts make a regenerated table
// with added or lost rows fail here.
TEST(CaseMapping, BlocksAreSortedByLetter) {
  struct Block {
    const uchar_tables::case_row* rows;
    size_t count, expected;
  } blocks[] = {
      {uchar_tables::upper_case_rows, uchar_tables::upper_case_row_count, 1019},
      {uchar_tables::lower_case_rows, uchar_tables::lower_case_row_count, 1027},
      {uchar_tables::title_case_rows, uchar_tables::title_case_row_count, 4},
  };
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.expected);
    EXPECT_EQ(b.count, b.expected);
    for (size_t i = 1; i < b.count; ++i) ASSERT_LT(b.rows[i - 1].letter, b.rows[i].letter) << i;
  }
}

// Both argument orders are tried, since the answer must be symmetric. U+00DF does not equal "SS"
// because no character expands into two.
TEST(CaseMapping, EqualIgnoringCase) {
  struct Case {
    const char16_t *a, *b;
    bool equal;
  } cases[] = {
      {u"none", u"NoNe", true},  {u"", u"", true},        {u"\u0410b", u"\u0430B", true},
      {u"none", u"non", false},  {u"ab", u"ac", false},   {u"\u00DF", u"SS", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.equal);
    EXPECT_EQ(equal_ignoring_case(wchars(k.a), wchars(k.b)), k.equal);
    EXPECT_EQ(equal_ignoring_case(wchars(k.b), wchars(k.a)), k.equal);
  }
}

}  // namespace
}  // namespace tool
