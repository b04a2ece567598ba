/*
 * Checks the Roman and alphabetic numbering of lists, including numbers that have no such form.
 */
#include "tool/text/list_markers.h"

#include <gtest/gtest.h>

namespace {

TEST(ListMarkers, roman) {
  struct {
    int64_t number;
    bool upper;
    const char* expected;
  } cases[] = {
      {1994, false, "mcmxciv"},
      {4000, false, "mv_"},
      {1234567, false, "m_c_c_x_x_x_mv_dlxvii"},
      {3999999, false, "m_m_m_c_m_x_c_mx_cmxcix"},
      {4000000, false, "???"},
      {14, true, "XIV"},
      {8, false, "viii"},
      {0, false, ""},
      {-3, false, ""},
  };
  for (const auto& c : cases) EXPECT_TRUE(tool::roman_numeral(c.number, c.upper) == c.expected) << c.number;
}

TEST(ListMarkers, alphabetic) {
  struct {
    // There is no zero digit, so z is 26 and aa is 27; 703 = 26 * 26 + 26 + 1 gives aaa.
    int64_t number;
    bool upper;
    const char* expected;
  } cases[] = {
      {1, false, "a"},   {25, false, "y"},   {26, false, "z"},
      {27, false, "aa"}, {52, false, "az"},  {703, false, "aaa"},
      {28, true, "AB"},  {0, false, ""},     {-1, false, ""},
      {INT64_MAX, false, "crpxnlskvljfhg"},
  };
  for (const auto& c : cases) EXPECT_TRUE(tool::alpha_numeral(c.number, c.upper) == c.expected) << c.number;
}

}  // namespace
