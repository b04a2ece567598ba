/*
 * Checks reading, writing and stepping over UTF-16 text. Decoding consumes a slice from the front,
 * encoding fills a two-unit buffer, and stepping moves a unit position by whole characters in
 * either direction. Unpaired surrogates run through the tests as the main edge case.
 */
#include "tool/unicode/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tool {
namespace {

// An unpaired surrogate comes back as itself, but a high one at the very end gives 0. In the
// literals the letter x ends the hex escape, so "\xDC00x" is two units.
TEST(Utf16, NextCodePoint) {
  struct Case {
    const char* name;
    std::u16string in;
    std::vector<char32_t> out;  // code points until the slice is empty
  } cases[] = {
      {"plain", u"ab", {U'a', U'b'}},
      {"pair", u"\U0001F600x", {0x1F600, U'x'}},
      {"highest pair", u"\xDBFF\xDFFF", {0x10FFFF}},
      {"lone low surrogate", u"\xDC00x", {0xDC00, U'x'}},
      {"high surrogate before a letter", u"\xD800x", {0xD800, U'x'}},
      {"two high surrogates", u"\xD800\xD83D\xDE00", {0xD800, 0x1F600}},
      {"high surrogate at the end", u"a\xD800", {U'a', 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    wchars s(k.in.data(), k.in.size());
    std::vector<char32_t> got;
    while (!s.empty()) got.push_back(utf16_next(s));
    EXPECT_EQ(got, k.out);
  }
  // An empty slice also yields 0, so callers must test for emptiness to find the end; 0 alone does
  // not prove it.
  wchars end;
  EXPECT_EQ(utf16_next(end), U'\0');
}

TEST(Utf16, Encode) {
  struct Case {
    char32_t c;
    std::u16string out;
  } cases[] = {
      {0x41, u"A"}, {0xFFFF, u"\xFFFF"}, {0x10000, u"\xD800\xDC00"}, {0x10FFFF, u"\xDBFF\xDFFF"}, {0x110000, u""},
  };
  for (const Case& k : cases) {
    char16_t buf[2] = {0, 0};
    // The result is the number of units written; 0x110000 writes none, hence the empty string.
    int n = utf16_encode(k.c, buf);
    EXPECT_EQ(std::u16string(buf, size_t(n)), k.out) << std::hex << uint32_t(k.c);
  }
}

// Counts are in characters but positions in units: from 1, one step crosses the pair to 3. When
// the text runs out, the position stops at its end or start and the result is false.
TEST(Utf16, AdvanceChars) {
  const std::u16string text = u"a\U0001F600b\U0001F601";  // units: a H L b H L
  struct Case {
    size_t from;
    int64_t count;
    size_t to;
    bool all;
  } cases[] = {
      {0, 1, 1, true},  {1, 1, 3, true},   {0, 4, 6, true},  {0, 5, 6, false}, {6, -1, 4, true},
      {4, -1, 3, true}, {3, -1, 1, true},  {6, -4, 0, true}, {1, -3, 0, false}, {2, 0, 2, true},
      {9, -1, 4, true},  // a position past the end starts at the end
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.from << " by " << k.count);
    size_t pos = k.from;
    EXPECT_EQ(advance_chars(wchars(text.data(), text.size()), k.count, pos), k.all);
    EXPECT_EQ(pos, k.to);
  }
}

// Both directions must stop at the same boundaries, each unpaired surrogate counting as one step.
TEST(Utf16, LoneSurrogatesAreCharactersOfTheirOwn) {
  const std::u16string text = u"\xD800x\xDC00y\xD800";  // high, x, low, y, high at the end
  wchars w(text.data(), text.size());
  size_t pos = 0;
  for (size_t expected : {1, 2, 3, 4, 5}) {
    ASSERT_TRUE(advance_chars(w, 1, pos));
    EXPECT_EQ(pos, expected);
  }
  for (size_t expected : {4, 3, 2, 1, 0}) {
    ASSERT_TRUE(advance_chars(w, -1, pos));
    EXPECT_EQ(pos, expected);
  }
}

}  // namespace
}  // namespace tool
