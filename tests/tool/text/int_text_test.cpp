/*
 * Checks the decimal text of 64-bit integers, wide and narrow, at the limits of the type and with
 * a minimum digit count.
 */
#include "tool/text/int_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(IntText, wide_digits_of_64_bit_numbers) {
  // The minimum has no positive counterpart in int64_t, so negating it before taking digits would
  // overflow.
  EXPECT_TRUE(tool::int64_to_wtext(std::numeric_limits<int64_t>::min()).to_slice() == tool::wchars(u"-9223372036854775808"));
  EXPECT_TRUE(tool::int64_to_wtext(std::numeric_limits<int64_t>::max()).to_slice() == tool::wchars(u"9223372036854775807"));
  EXPECT_TRUE(tool::int64_to_wtext(0).to_slice() == tool::wchars(u"0"));
}

TEST(IntText, narrow_digits_with_a_minimum_count) {
  struct {
    int64_t value;
    // Counts digits without the sign: -7 with 3 gives "-007", four characters.
    size_t min_digits;
    const char* expected;
  } cases[] = {
      {-7, 3, "-007"}, {7, 0, "7"}, {1234, 2, "1234"}, {0, 4, "0000"},
      {5, 100, "00000000000000000000000000000005"},  // capped at 32 digits
  };
  for (const auto& c : cases) {
    auto text = tool::int_to_chars(c.value, c.min_digits);
    EXPECT_TRUE(text.to_slice() == tool::chars(c.expected)) << c.expected;
    EXPECT_STREQ(text.c_str(), c.expected);
  }
}

}  // namespace
