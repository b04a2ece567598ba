/*
 * Checks lower-casing, zero-terminated views of character arrays, and UTF-16 to UTF-8 encoding
 * with an optional byte-order mark. The encoder is tried on short texts with known bytes, then on
 * long ones that cross its block limits.
 */
#include "tool/text/text_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "tool/containers/array.h"

namespace {

TEST(TextOps, to_lower_leaves_other_holders_alone) {
  tool::string s("MiXeD \xc3\x89!");
  // A second holder of the same text, which would show the change if lower-casing wrote into the
  // shared block.
  tool::string other = s;
  tool::string lower = tool::to_lower(s);
  EXPECT_TRUE(lower == "mixed \xc3\x89!") << "only ASCII letters change";
  EXPECT_TRUE(other == "MiXeD \xc3\x89!");
  EXPECT_TRUE(tool::to_lower(tool::string()).is_empty());
}

TEST(TextOps, buffer_as_slice_puts_a_zero_after_the_characters) {
  tool::array<char16_t> buffer(tool::wchars(u"abc"));
  tool::wchars s = tool::buffer_as_slice(buffer);
  EXPECT_EQ(s.length, 3u);
  // The zero lies just past the last character and is not counted: the length stays 3 while index
  // 3 can be read.
  EXPECT_EQ(buffer.length(), 3u);
  EXPECT_EQ(s.start[3], 0);
  tool::array<char16_t> empty;
  EXPECT_EQ(tool::buffer_as_slice(empty).start[0], 0);
}

TEST(TextOps, utf8_with_and_without_mark) {
  struct {
    const char16_t* text;
    // Given explicitly because one text contains a zero, where a terminated string would end. It
    // counts UTF-16 units, so the one emoji has length 2.
    size_t length;
    bool mark;
    const char* expected;
  } cases[] = {
      {u"a\u00e9\u4e2d", 3, false, "a\xc3\xa9\xe4\xb8\xad"},
      {u"a", 1, true, "\xef\xbb\xbf" "a"},
      {u"", 0, true, "\xef\xbb\xbf"},
      {u"\U0001F600", 2, false, "\xf0\x9f\x98\x80"},
      {u"\xd800x", 2, false, "\xef\xbf\xbdx"},  // a lone surrogate
      {u"x\xd800", 2, false, "x\xef\xbf\xbd"},  // a high surrogate ending the text
      {u"a\0b", 3, false, "a"},                 // the zero is kept (checked by length)
  };
  for (const auto& c : cases) {
    tool::string s = tool::to_utf8_bom(tool::wchars(c.text, c.length), c.mark);
    EXPECT_STREQ(s.c_str(), c.expected) << c.expected;
  }
  // EXPECT_STREQ stops at the first zero and would accept a result cut short there, so the length
  // is compared as well.
  EXPECT_EQ(tool::to_utf8_bom(tool::wchars(u"a\0b", 3), false).length(), 3u);
  // Long texts are encoded in blocks: shifted by up to a unit's bytes, each kind of character
  // lands on a block's end somewhere.
  const std::u16string unit = u"ab\u00e9\u4e2d\U0001F600\xdc00";
  // One unit is 7 UTF-16 units and 14 bytes. Its last one, a low surrogate right after a complete
  // pair, has no partner and becomes the three-byte replacement character.
  const std::string encoded = "ab\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xef\xbf\xbd";
  for (size_t shift = 0; shift < encoded.size(); ++shift) {
    // An x takes one byte in UTF-8, so each step moves the rest of the text by exactly one byte.
    std::u16string text(shift, u'x');
    std::string expected(shift, 'x');
    for (int i = 0; i < 200; ++i) {
      text += unit;
      expected += encoded;
    }
    EXPECT_EQ(std::string(tool::to_utf8_bom(tool::wchars(text.data(), text.size()), false).c_str()), expected) << shift;
  }
}

}  // namespace
