/*
 * Checks the narrow decimal reader, which moves the view past what it used. A failed read can
 * still consume input: "--5" loses its first minus and leaves "-5", whereas "x1" stays whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "tool/format/formatted_input.h"

namespace {

TEST(ParseInt, signs_space_digits_and_what_is_left) {
  struct {
    const char* text;
    bool ok;
    int32_t value;
    const char* rest;
  } cases[] = {
      {"42,7", true, 42, ",7"},
      {"-42", true, -42, ""},
      {"+ 17z", true, 17, "z"},   // white space may follow the sign
      {"- \t5", true, -5, ""},
      {" 5", true, 5, ""},
      {"--5", false, 0, "-5"},   // no second sign
      {"-", false, 0, ""},
      {"", false, 0, ""},
      {"x1", false, 0, "x1"},
      {"4294967297", true, 1, ""},  // wraps
      {"-2147483648", true, INT32_MIN, ""},
      {"\xc2\xa0" "1", false, 0, "\xc2\xa0" "1"},  // UTF-8 bytes are not white space
  };
  for (auto& c : cases) {
    tool::chars s(c.text);
    int32_t value = 0;
    EXPECT_EQ(tool::parse_int(s, value), c.ok) << c.text;
    // The value is compared only after success, so the zeros in the failing rows are placeholders.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(std::string(s.start, s.length), c.rest) << c.text;
  }
}

}  // namespace
