/*
 * Drives the scanf-style reader through tables of format, input, return value and delivered
 * fields. Characters come from a text_scan_source, scan_formatted converts them as the format
 * directs, and each field goes to one operation of a scan_sink. The sink here logs those calls as
 * text, so that one string comparison checks operation, value and order together. The return value
 * counts stored fields, without the starred ones and the "%n" counts. A run ends at the first
 * mismatch, and what was delivered before it stands.
 */
#include "tool/format/formatted_input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tool::scan_formatted;
using tool::text_scan_source;

// Writes each field as "operation value;" so that a case shows which operation got what.
class recording_sink final : public tool::scan_sink {
public:
  // Grows in the order the fields arrive and is not cleared, so each run needs a sink of its own.
  std::string log;

  // Goes by the length, not by a terminator, so a zero character lands in the log as well. Each
  // unit from 128 up becomes one question mark, which keeps the log ASCII while still showing how
  // many units came.
  void put_text(const char16_t* chars, size_t length) override {
    log += "text ";
    for (size_t i = 0; i < length; ++i) log += chars[i] < 128 ? char(chars[i]) : '?';
    log += ';';
  }
  void put_double(double d) override { put("double", d); }
  void put_float(float f) override { put("float", f); }
  void put_long(int32_t n) override { put("long", n); }
  void put_long_signed(int32_t n) override { put("long_signed", n); }
  void put_int(int32_t n) override { put("int", n); }
  void put_int_signed(int32_t n) override { put("int_signed", n); }
  void put_short(int16_t n) override { put("short", n); }
  void put_short_signed(int16_t n) override { put("short_signed", n); }

private:
  template <class N>
  void put(const char* op, N n) {
    std::string text = std::to_string(n);
    if constexpr (!std::is_integral_v<N>) {  // 4.500000 -> 4.5, 3.000000 -> 3
      // Erasing stops at the last character that is not a zero, so 100.000000 becomes "100." and
      // then "100", with the zeros before the point kept. "inf" passes unchanged. Integers must
      // skip this branch, or 160 would lose its zero.
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    log += std::string(op) + ' ' + text + ';';
  }
};

struct scan_case {
  const char16_t* format;
  const char16_t* input;
  int result;
  const char* fields;
};

// Source and sink are made anew for each case, so nothing pushed back or logged by one case can
// reach the next.
void check_scan(const scan_case& c) {
  text_scan_source in(c.input);
  recording_sink out;
  int result = scan_formatted(in, out, c.format);
  // These copies cut each unit to a char and serve only the failure message; the scan above used
  // the original wide text.
  std::u16string f(c.format), i(c.input);
  SCOPED_TRACE(testing::Message() << "format \"" << std::string(f.begin(), f.end()) << "\" on \"" << std::string(i.begin(), i.end()) << '"');
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(out.log, c.fields);
}

TEST(ScanFormatted, integers) {
  // "%i" picks the radix from the prefix, so 0x1f is 31, 017 is 15 and 9 stays decimal. "%hd"
  // keeps the low 16 bits: 70000 - 65536 = 4464. "%o" on 778 takes 77, which is 7 * 8 + 7 = 63,
  // and leaves the 8. A width of 0 lets no digit in, so the field fails.
  const scan_case cases[] = {
      {u"%d %d", u"12 34", 2, "int 12;int 34;"},
      {u"%d %d", u"12 x", 1, "int 12;"},
      {u"%d", u"  -7", 1, "int -7;"},
      {u"%d", u"+7", 1, "int 7;"},
      {u"%d", u"-", 0, ""},
      {u"%d", u"x", 0, ""},
      {u"%i %i %i", u"0x1f 017 9", 3, "int 31;int 15;int 9;"},
      {u"%i", u"-0X10", 1, "int -16;"},
      {u"%i", u"08", 1, "int 0;"},  // octal stops at 8
      {u"%b", u"101", 1, "int 5;"},
      {u"%o", u"778", 1, "int 63;"},
      {u"%x %X", u"ff 0xA0", 2, "int 255;int 160;"},
      {u"%x", u"0x", 1, "int 0;"},
      {u"%u", u"-1", 1, "int -1;"},  // the sign applies to unsigned fields too
      {u"%u", u"+5", 1, "int 5;"},
      {u"%ld %hd", u"70000 70000", 2, "long 70000;short 4464;"},
      {u"%Ld", u"3", 1, "int 3;"},
      {u"%2d%d", u"12345", 2, "int 12;int 345;"},
      {u"%2d", u"-12", 1, "int -1;"},  // the sign counts against the width
      {u"%0d", u"12", 0, ""},
      {u"%1000d", u"5", 1, "int 5;"},
      {u"%d", u"4294967297", 1, "int 1;"},  // wraps
      {u"%*d %d", u"1 2", 1, "int 2;"},
  };
  for (const scan_case& c : cases) check_scan(c);
}

TEST(ScanFormatted, floating) {
  // "%N" chooses by the text it meets: 42 arrives as an integer, 4.5 as a float, and 1e2 with "l"
  // as a double. An exponent mark without a digit fails the whole field, so "1e " delivers
  // nothing, not 1. A starred field still counts as consumed input: "%n" reports the 3 characters
  // of 2.5.
  const scan_case cases[] = {
      {u"%N %N", u"42 4.5", 2, "int_signed 42;float 4.5;"},
      {u"%lN", u"1e2", 1, "double 100;"},
      {u"%f", u"-2.5", 1, "float -2.5;"},
      {u"%lf %Lf", u".5 3.", 2, "double 0.5;double 3;"},
      {u"%g", u"1.5E+2x", 1, "float 150;"},
      {u"%f", u"1e ", 0, ""},
      {u"%f", u"1e+", 0, ""},
      {u"%f", u".e5", 0, ""},
      {u"%f", u"-", 0, ""},
      {u"%3f", u"1234", 1, "float 123;"},
      {u"%f", u"1e300", 1, "float inf;"},
      {u"%f", u"-1e300", 1, "float -inf;"},
      {u"%*f%n", u"2.5", 0, "int_signed 3;"},
  };
  for (const scan_case& c : cases) check_scan(c);
}

TEST(ScanFormatted, text_fields) {
  // "%s" skips leading white space and ends at the next, while "%c" takes a space like any other
  // character. A "]" placed first in a set, or right after "^", is a member and does not close it:
  // "%[]a]" takes "]a]" from "]a]b".
  const scan_case cases[] = {
      {u"%5s", u"abcdefg", 1, "text abcde;"},
      {u"%s%s", u"  ab  cd", 2, "text ab;text cd;"},
      {u"%3c", u"a b", 1, "text a b;"},
      {u"%c%c", u" x", 2, "text  ;text x;"},
      {u"%3c", u"ab", 1, "text ab;"},  // fewer when the input ends
      {u"%c", u"", 0, ""},
      {u"%[a-c]", u"abcd", 1, "text abc;"},
      {u"%[^,],%s", u"x,y", 2, "text x;text y;"},
      {u"%[]a]", u"]a]b", 1, "text ]a];"},
      {u"%[^]]", u"ab]", 1, "text ab;"},
      {u"%[z-a]", u"-az", 1, "text -az;"},  // a reversed pair is three members
      {u"%[a-]", u"-a-b", 1, "text -a-;"},
      {u"%[a-c", u"abc", 0, ""},  // no closing "]"
      {u"%[a]", u"b", 0, ""},
      {u"%2[a-z]", u"abc", 1, "text ab;"},
      {u"%[^x]", u"\u0436\u0437x", 1, "text ??;"},  // characters above 255 are outside every set
      {u"%[\u0436]", u"\u0436\u0437", 1, "text ?;"},  // unless the set names them
  };
  for (const scan_case& c : cases) check_scan(c);
}

TEST(ScanFormatted, literals_white_space_and_counts) {
  // White space in the format matches a run of any length, even none, as after the comma of "1
  // ,2". A literal skips nothing, so "%d,%d" stops at the space in "1 ,2". In "12  x" the count is
  // 2 after the digits and 4 once the format's space has taken both blanks.
  const scan_case cases[] = {
      {u"", u"12", 0, ""},
      {u"%d", u"", 0, ""},
      {u"%d", u"   ", 0, ""},
      {u"a%db", u"a1b", 1, "int 1;"},
      {u"a%d", u"b1", 0, ""},
      {u"%d,%d", u"1 ,2", 1, "int 1;"},
      {u"%d , %d", u"1   ,2", 2, "int 1;int 2;"},
      {u"%%%d", u"%5", 1, "int 5;"},
      {u"%%", u" %", 0, ""},
      {u"%d%", u"1%", 1, "int 1;"},  // a "%" that ends the format ends the run
      {u"%*d%n", u"123", 0, "int_signed 3;"},
      {u"%d%hn %ln", u"12  x", 1, "int 12;short_signed 2;long_signed 4;"},
      {u"%*n%d", u"7", 1, "int 7;"},
      {u"%s%n", u"ab cd", 1, "text ab;int_signed 2;"},  // the pushed-back space is not consumed
      {u"%p", u"1", 0, ""},
      {u"%ll", u"1", 0, ""},
  };
  for (const scan_case& c : cases) check_scan(c);
}

// A source that yields its text and then nothing more, to see what a run leaves pushed back.
TEST(ScanFormatted, the_mismatching_character_stays_for_the_next_read) {
  text_scan_source in(u"12x");
  recording_sink out;
  // The x ends the first field and is refused by the second, and neither may consume it, or the
  // read below would find the source empty.
  EXPECT_EQ(scan_formatted(in, out, u"%d%d"), 1);
  char16_t c = 0;
  ASSERT_TRUE(in.read(c));
  EXPECT_EQ(c, u'x');
  EXPECT_FALSE(in.read(c));
}

TEST(ScanFormatted, a_zero_character_in_the_input_survives_a_push_back) {
  const char16_t input[] = {u'1', 0, u'2'};
  // The length is given because a bare pointer would make the text end at the zero in its middle.
  text_scan_source in(tool::wchars(input, 3));
  recording_sink out;
  EXPECT_EQ(scan_formatted(in, out, u"%d%c%d"), 3);
  // The zero is added as a char of its own; inside the literal it would end the expected string
  // early.
  EXPECT_EQ(out.log, std::string("int 1;text ") + '\0' + ";int 2;");
}

}  // namespace
