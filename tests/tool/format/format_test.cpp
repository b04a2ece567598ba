/*
 * Runs the printf-style formatter over tables of calls and compares each text with the one
 * expected. A row calls format while its table is being built, so the results are complete before
 * check walks over them. Several expectations differ from the C library on purpose of the table:
 * "%e" gives fixed notation, not-a-number is "#NAN" and "%p" has no prefix. Very large values are
 * compared with snprintf instead, digit for digit.
 */
#include "tool/format/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using tool::format;

struct narrow_case {
  const char* spec;
  tool::string got;
  const char* expected;
};
// The spec goes in twice, as the row's label and as the format itself. At least one argument has
// to follow it, which is why rows that convert nothing still pass a 0.
#define NARROW(expected, spec, ...) narrow_case{spec, format(spec, __VA_ARGS__), expected}

// The half-open range lets tables of different lengths share one loop; the case number in a
// failure counts from 0.
void check(const narrow_case* first, const narrow_case* last) {
  for (const narrow_case* c = first; c != last; ++c)
    EXPECT_STREQ(c->got.c_str(), c->expected) << "format \"" << c->spec << "\" (case " << c - first << ")";
}

TEST(Format, integers) {
  // Precision sets the digits first, then the sign is added, then the width pads: "%6.3d" of -7
  // goes from 007 to -007 and gets two spaces. "h" keeps the low 16 bits, so 65537 prints as 1,
  // and 65535 read as a signed short is -1.
  const narrow_case cases[] = {
      NARROW("   42", "%5d", 42),
      NARROW("42   |", "%-5d|", 42),
      NARROW("-0042", "%05d", -42),
      NARROW("+7", "%+d", 7),
      NARROW(" 7", "% d", 7),
      NARROW("-7", "%+d", -7),
      NARROW("007", "%.3d", 7),
      NARROW("  -007", "%6.3d", -7),
      NARROW("00000042", "%08.5d", 42),  // the width holds with both precision and zeros
      NARROW("ff FF 10 ff", "%x %X %o %#x", 255, 255, 8, 255),
      NARROW("4294967295", "%u", -1),
      NARROW("1 1", "%hu %hd", 65537, 65537),
      NARROW("-1", "%hd", 65535),
      NARROW("3000000000", "%lld", 3000000000LL),
      NARROW("3000000000", "%ld", 3000000000L),  // "l" is the C long of the build
      NARROW("-9223372036854775808", "%lld", std::numeric_limits<long long>::min()),
      NARROW("18446744073709551615", "%llu", ~0ULL),
      NARROW("1777777777777777777777", "%llo", ~0ULL),
      NARROW("ffffffffffffffff", "%llx", ~0ULL),
      NARROW("0", "%d", 0),
      NARROW("abc", "%p", reinterpret_cast<void*>(0xabc)),
      NARROW("   42", "%*d", 5, 42),
      NARROW("42", "%*d", -5, 42),  // a negative width counts as none
      NARROW("042", "%.*d", 3, 42),
      NARROW("i=42", "i=%i", 42),
  };
  check(std::begin(cases), std::end(cases));
}

TEST(Format, floats) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Zeros from the "0" flag go between sign and digits: -1.50 has five characters, so "%08.2f"
  // puts in three zeros and gives -0001.50. Negative zero prints without its sign. A precision of
  // 20 yields fewer digits than asked for, and nothing fills the rest.
  const narrow_case cases[] = {
      NARROW("1.500000", "%f", 1.5),
      NARROW("1.500000 1.500000", "%e %E", 1.5, 1.5),
      NARROW("0.13", "%.2f", 0.125),  // half up
      NARROW("3", "%.0f", 3.0),
      NARROW("4", "%.0f", 3.5),
      NARROW("2.5 3", "%.2g %.2g", 2.5, 3.0),
      NARROW("0.5", "%g", 0.5),
      NARROW("100", "%G", 100.0),
      NARROW("1.0", "%.1f", 0.96),  // the rounded fraction carries into the integer part
      NARROW("0.1000000000000000", "%.20f", 0.1),
      NARROW("#NAN", "%8f", nan),
      NARROW("#INF -#INF", "%f %f", inf, -inf),
      NARROW("0.000000", "%f", -0.0),
      NARROW("-1.500000", "%f", -1.5),
      NARROW("+2.0", "%+.1f", 2.0),
      NARROW("-0001.50", "%08.2f", -1.5),
      NARROW("   1.50", "%7.2f", 1.5),
      NARROW("1.50   |", "%-7.2f|", 1.5),
      NARROW("  2.5", "%5.2g", 2.5),  // the width counts what remains after trimming
      NARROW("100000000000000000000.000000", "%f", 1e20),
      NARROW("1.2", "%Lg", 1.2),
  };
  check(std::begin(cases), std::end(cases));
}

TEST(Format, large_magnitudes_keep_their_exact_digits) {
  for (double v : {1e22, 12345678901234567890.0, 1e108, 2.5e200, DBL_MAX}) {
    // DBL_MAX has 309 digits before the point, so 400 characters hold the longest text here with
    // its terminating zero.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.0f", v);
    EXPECT_STREQ(format("%.0f", v).c_str(), expected) << v;
  }
}

TEST(Format, text_and_characters) {
  // The nulls sit in typed variables so that each is passed as the pointer type its conversion
  // reads.
  const char* null_text = nullptr;
  const char16_t* null_wide = nullptr;
  // Precision cuts before width pads: "%5.2s" keeps "ab" and adds three spaces. In "%.2S" the 2
  // counts characters, as the result has three bytes, while the width of "%4C" counts bytes: two
  // spaces and the two bytes of one character.
  const narrow_case cases[] = {
      NARROW("<NULL>", "%s", null_text),
      NARROW("<NULL>", "%S", null_wide),
      NARROW("ab", "%.2s", "abc"),
      NARROW("   ab", "%5.2s", "abc"),
      NARROW("abc  |", "%-5s|", "abc"),
      NARROW("A  A", "%c%3c", 'A', 'A'),
      NARROW("\xc3\xa9", "%C", 0xE9),  // above 126: its bytes in the ANSI code page
      NARROW("  \xc3\xa9", "%4C", 0xE9),
      NARROW("h\xc3\xa9llo", "%S", u"h\u00e9llo"),
      NARROW("h\xc3\xa9", "%.2S", u"h\u00e9llo"),
      NARROW("\xef\xbf\xbdx", "%S", u"\xd800x"),  // a lone surrogate
      NARROW("%", "%%", 0),
      NARROW("5", "%ws%d", 5),   // "%w" swallows the next character and takes no argument
      NARROW("x5", "%yx%d", 5),  // unknown conversions write nothing
      NARROW("abc", "abc%", 0),
      NARROW("", static_cast<const char*>(nullptr), 0),
  };
  check(std::begin(cases), std::end(cases));
}

TEST(Format, count_so_far) {
  // The -1 in each variable shows that "%n" really stored something. It adds no text itself: 2 is
  // the length after "ab", and both later counts see the 4 characters of "abcd".
  int n = -1;
  short h = -1;
  long long ll = -1;
  EXPECT_STREQ(format("ab%ncd%hn%lln", &n, &h, &ll).c_str(), "abcd");
  EXPECT_EQ(n, 2);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(ll, 4);
}

TEST(Format, wide_mode) {
  const char16_t* null_text = nullptr;
  // In a wide format "%s" takes wide text and "%S" narrow text, the reverse of the narrow mode
  // above. "%c" passes 0x4e2d through whole, whereas "%C" turns 0xE9 into a question mark. An
  // unknown conversion letter above ASCII takes no argument, so the 3 is left for the "%d" after
  // it.
  struct wide_case {
    const char* name;
    tool::ustring got;
    const char16_t* expected;
  } cases[] = {
      {"d", format(u"%5d|%-3x|", -42, 255), u"  -42|ff |"},
      {"s", format(u"%s %.3s", u"wide", u"\u4e2d\u6587\u5b57\u7b26"), u"wide \u4e2d\u6587\u5b57"},
      {"null", format(u"%s", null_text), u"<NULL>"},
      {"S", format(u"%S", "h\xc3\xa9llo"), u"h\u00e9llo"},
      {"c", format(u"%c", 0x4e2d), u"\u4e2d"},
      {"C", format(u"%C%C", 'A', 0xE9), u"A?"},
      {"f", format(u"%.3f", 2.0 / 3), u"0.667"},
      {"wide conversion", format(u"%\u0164%d", 3), u"3"},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.got == c.expected) << c.name;
}

#undef NARROW

}  // namespace
