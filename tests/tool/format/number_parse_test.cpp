/*
 * Checks the readers that take a number from the front of a text view. Each gets the view by
 * reference and moves its start past what it consumed, so the tests compare what is left as well
 * as the value. The integer readers report success and store through a reference, while
 * parse_double returns the caller's fallback when it finds no number. Integers wrap on overflow;
 * doubles go to infinity or zero.
 */
#include "tool/format/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tool::wchars;

// A radix of 0 lets the prefix decide between hexadecimal, octal and decimal; rest is what must
// remain in the view afterwards.
struct integer_case {
  const char16_t* text;
  unsigned radix;
  bool ok;
  uint64_t value;
  const char16_t* rest;
};

TEST(NumberParse, unsigned_integers_by_radix) {
  const integer_case cases[] = {
      {u"0x1f", 0, true, 31, u""},
      {u"0X1F", 0, true, 31, u""},
      {u"017", 0, true, 15, u""},
      {u"0", 0, true, 0, u""},
      {u"089", 0, true, 0, u"89"},      // octal stops at 8
      {u"0xg", 0, true, 0, u"xg"},      // no hex digit after the prefix: the 0 is octal
      {u"  42abc", 0, true, 42, u"abc"},
      {u"\u3000\u00a07", 10, true, 7, u""},  // Unicode white space
      {u"1F", 16, true, 31, u""},
      {u"0x1F", 16, true, 31, u""},
      {u"0x", 16, false, 0, u""},       // the prefix is skipped even without digits
      {u"0x1F", 10, true, 0, u"x1F"},
      {u"1a", 36, true, 1, u"a"},       // radices other than 16 read 0-9 only
      {u"1012", 2, true, 5, u"2"},
      {u"\uff11", 10, false, 0, u"\uff11"},  // only ASCII digits
      {u"", 10, false, 0, u""},
      {u"-5", 10, false, 0, u"-5"},
      {u"4294967296", 10, true, 4294967296u, u""},
      {u"18446744073709551617", 10, true, 1, u""},  // wraps
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    wchars s(c.text);
    // Starting from 99 shows that a failed read stores 0 and does not leave the variable alone.
    uint64_t v = 99;
    EXPECT_EQ(tool::parse_uint64(s, v, c.radix), c.ok);
    EXPECT_EQ(v, c.value);
    EXPECT_TRUE(s == wchars(c.rest));
    wchars s32(c.text);
    uint32_t v32 = 99;
    EXPECT_EQ(tool::parse_uint32(s32, v32, c.radix), c.ok);
    // For 4294967296, which is 2 to the 32nd, this expects 0, although the 64-bit reader returns
    // the full value.
    EXPECT_EQ(v32, uint32_t(c.value)) << "the 32-bit reader wraps at 32 bits";
  }
}

// The sign counts only as the very first character, but white space may follow it: "- 5" is -5,
// while " -5" fails. A radix of 0 still sees the prefix behind the sign, so "-0x10" is -16.
TEST(NumberParse, signed_integers_take_the_sign_only_first) {
  struct signed_case {
    const char16_t* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {u"-5", true, -5}, {u"+5", true, 5}, {u" -5", false, 0}, {u"- 5", true, -5},
      {u"", false, 0},   {u"-", false, 0}, {u"-0x10", true, -16},
      {u"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    wchars s(c.text);
    int64_t v = 99;
    EXPECT_EQ(tool::parse_int(s, v, 0), c.ok);
    // A failed read promises nothing about v here, so the 0 in those rows is not compared.
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  // The magnitude 2147483648 is one more than an int32_t can hold as a positive number, so this
  // passes only if the sign is applied without losing that bit.
  wchars s(u"-2147483648");
  int32_t v;
  ASSERT_TRUE(tool::parse_int32(s, v, 10));
  EXPECT_EQ(v, std::numeric_limits<int32_t>::min());
}

TEST(NumberParse, doubles) {
  const double inf = std::numeric_limits<double>::infinity();
  struct double_case {
    const char16_t* text;
    double value;
    const char16_t* rest;
  } cases[] = {
      {u"1.5e3", 1500, u""},
      {u"2.", 2, u""},
      {u".5", 0.5, u""},
      {u"-.5x", -0.5, u"x"},
      {u" +12.25", 12.25, u""},
      {u"1..2", 1, u"..2"},
      {u"1e", 1, u"e"},
      {u"1em", 1, u"em"},
      {u"1e+x", 1, u"e+x"},   // neither the mark nor its sign is taken without a digit
      {u"2E-2", 0.02, u""},
      {u"1e400", inf, u""},
      {u"1e-400", 0, u""},
      {u"1e1024", inf, u""},
      {u"1e99999999999999999999", inf, u""},
      {u"abc", -1, u"abc"},
      {u"-x", -1, u"x"},
      {u".", -1, u"."},
      {u"0.1", 0.1, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    wchars s(c.text);
    // The -1 marks rows without a number. For "-x" the fallback comes back as it was given, not
    // negated, even though the minus has been consumed; for "." nothing is taken.
    EXPECT_EQ(tool::parse_double(s, -1), c.value);
    EXPECT_TRUE(s == wchars(c.rest));
  }
}

TEST(NumberParse, out_of_range_exponents_keep_sign_and_magnitude) {
  const double inf = std::numeric_limits<double>::infinity();
  struct double_case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"1e-2000", 0}, {u"-1e2000", -inf}, {u"1e2000", inf}, {u"0e5000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    wchars s(c.text);
    double v = tool::parse_double(s, -1);
    EXPECT_EQ(v, c.value);
    // Zero and negative zero compare equal, so the sign needs a check of its own. The row "0e5000"
    // guards against scaling zero by an infinite power of ten, which would give not-a-number.
    EXPECT_EQ(std::signbit(v), std::signbit(c.value));
  }
  wchars s(u"-1e-2000");
  EXPECT_TRUE(std::signbit(tool::parse_double(s, 1)));
}

TEST(NumberParse, long_mantissas_do_not_overflow) {
  // Read as one integer, these digits would be 10 to the 1100th, far above the largest double,
  // before the point could scale them back to 1.
  std::u16string one_point_zeros = u"1." + std::u16string(1100, u'0');
  wchars s(one_point_zeros.c_str());
  EXPECT_EQ(tool::parse_double(s, -1), 1);
  EXPECT_TRUE(s.empty());

  // The mantissa alone is 10 to the 400th, out of range for a double; with the exponent it is 10
  // to the 2nd, so the two have to be combined before either overflows.
  std::u16string big = u"1" + std::u16string(400, u'0') + u"e-398";
  wchars b(big.c_str());
  EXPECT_DOUBLE_EQ(tool::parse_double(b, -1), 100);

  std::u16string huge = u"9" + std::u16string(400, u'9');
  wchars h(huge.c_str());
  EXPECT_EQ(tool::parse_double(h, -1), std::numeric_limits<double>::infinity());
}

// The result tells of consumed characters, not of a number: a caller that needs a number cannot
// rely on true, as the second text returns it with a value of 0.
TEST(NumberParse, try_parse_float_tells_whether_anything_was_read) {
  double v = 5;
  wchars s(u"abc");
  EXPECT_FALSE(tool::try_parse_float(s, v));
  EXPECT_EQ(v, 0);
  wchars t(u"  -");
  EXPECT_TRUE(tool::try_parse_float(t, v)) << "white space and sign were consumed";
  EXPECT_EQ(v, 0);
  wchars u(u"3.5px");
  EXPECT_TRUE(tool::try_parse_float(u, v));
  EXPECT_EQ(v, 3.5);
  EXPECT_TRUE(u == wchars(u"px"));
}

}  // namespace
