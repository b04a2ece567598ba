/*
 * Checks the formatter when its output goes to storage of a fixed size, narrow or wide, and when
 * it goes to a string that grows. The returned count is the length of the whole formatted text,
 * whatever was kept, so a caller can tell a cut result by comparing it with the size. The
 * terminating zero takes one place of a nonzero size.
 */
#include "tool/format/format_sinks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

size_t narrow_into(char* buffer, size_t size, const char* format, ...) {
  tool::buffer_sink<char> sink(buffer, size);
  va_list arguments;
  va_start(arguments, format);
  size_t n = tool::format_engine(sink, format, arguments);
  va_end(arguments);
  return n;
}

TEST(FormatSinks, fixed_buffer_keeps_what_fits_and_counts_all) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(narrow_into(buffer, 4, "%s", "abcdef"), 6u);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(buffer[4], 'x') << "nothing written past the size";

  EXPECT_EQ(narrow_into(buffer, 8, "%-6s|", "ab"), 7u);
  EXPECT_STREQ(buffer, "ab    |");

  // Nine spaces and the digit make 10; a size of 4 keeps three of the spaces and the zero, so the
  // digit is lost.
  EXPECT_EQ(narrow_into(buffer, 4, "%10d", 1), 10u) << "padding is counted even when cut";
  EXPECT_STREQ(buffer, "   ");

  buffer[0] = 'x';
  EXPECT_EQ(narrow_into(buffer, 0, "%d", 123), 3u);
  EXPECT_EQ(buffer[0], 'x') << "a size of 0 writes nothing, not even the zero";
}

void format_1023(char (&buffer)[1023], const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  EXPECT_EQ(tool::format_narrow_1023(buffer, format, arguments), 2000u);
  va_end(arguments);
}

TEST(FormatSinks, front_ends) {
  std::string long_text(2000, 'a');
  char narrow[1023];
  format_1023(narrow, "%s", long_text.c_str());
  EXPECT_EQ(std::strlen(narrow), 1022u);

  char16_t wide[6];
  EXPECT_EQ(tool::format_wide_into(wide, 6, u"%d-%s", 12, u"abcdef"), 9u);
  EXPECT_EQ(std::u16string(wide), u"12-ab");

  // "n=" and 300 digits make 302 characters: index 2 holds the first padding zero and index 301
  // the 7.
  tool::ustring grown = tool::format(u"%s%0*d", u"n=", 300, 7);
  EXPECT_EQ(grown.length(), 302u);
  EXPECT_EQ(grown[301], u'7');
  EXPECT_EQ(grown[2], u'0');
}

}  // namespace
