/*
 * Checks the splitters that cut text into lines, capped pieces of lines, sentence chunks and
 * tokens. Each is called in a loop or in sequence: a call takes the next piece off the front of
 * the remaining text and returns false when nothing is left. The pieces are slices, so the helpers
 * copy them into strings before comparing.
 */
#include "tool/text/text_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tool::wchars;

std::vector<std::u16string> all_lines(const char16_t* text) {
  std::vector<std::u16string> lines;
  wchars s(text), line;
  while (tool::next_line(s, line)) lines.emplace_back(line.start, line.length);
  return lines;
}

TEST(TextSplit, lines) {
  struct {
    const char16_t* text;
    // CR, LF and CR LF each end a line, so "\n\r" makes two breaks with an empty line between. A
    // break at the very end adds no further line, and empty text has none.
    std::vector<std::u16string> lines;
  } cases[] = {
      {u"a\r\nb\nc", {u"a", u"b", u"c"}},
      {u"a\r", {u"a"}},
      {u"a\n\rb", {u"a", u"", u"b"}},
      {u"\n", {u""}},
      {u"", {}},
      {u"a\r\r\nb", {u"a", u"", u"b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(all_lines(c.text), c.lines) << "case " << &c - cases;
}

TEST(TextSplit, capped_lines_come_in_pieces) {
  std::u16string text(30000, u'x');
  text += u"\r\nend";
  wchars s(text.c_str()), line;
  // Starts as the opposite of the first expected result, so the check below shows that the call
  // sets it.
  bool ended = true;
  ASSERT_TRUE(tool::next_line_capped(s, line, ended));
  EXPECT_EQ(line.length, 24000u);
  // False means the piece stopped without reaching a line break. The remaining 30,000 - 24,000 =
  // 6,000 characters do reach one; "end" stops at the end of the text and gives false again.
  EXPECT_FALSE(ended);
  ASSERT_TRUE(tool::next_line_capped(s, line, ended));
  EXPECT_EQ(line.length, 6000u);
  EXPECT_TRUE(ended);
  ASSERT_TRUE(tool::next_line_capped(s, line, ended));
  EXPECT_TRUE(line == wchars(u"end"));
  EXPECT_FALSE(ended);
  EXPECT_FALSE(tool::next_line_capped(s, line, ended));
}

TEST(TextSplit, sentence_chunks) {
  wchars s(u"One. Two. Three"), chunk;
  ASSERT_TRUE(tool::next_sentence_chunk(s, chunk));
  // The cut falls right after the last point, so the space that follows begins the next chunk.
  EXPECT_TRUE(chunk == wchars(u"One. Two."));
  ASSERT_TRUE(tool::next_sentence_chunk(s, chunk));
  EXPECT_TRUE(chunk == wchars(u" Three"));
  EXPECT_FALSE(tool::next_sentence_chunk(s, chunk));

  wchars lead(u".abc"), c2;
  ASSERT_TRUE(tool::next_sentence_chunk(lead, c2));
  EXPECT_TRUE(c2 == wchars(u".abc")) << "a point in first place does not cut";

  std::u16string big(40000, u'x');
  big[100] = u'.';
  // Out of reach both times: after the first chunk of 101 characters this point is still at index
  // 35,000 - 101 = 34,899, past the limit of 32,767.
  big[35000] = u'.';
  wchars b(big.c_str()), c3;
  ASSERT_TRUE(tool::next_sentence_chunk(b, c3));
  EXPECT_EQ(c3.length, 101u) << "the last point within the first 32,767 characters";
  ASSERT_TRUE(tool::next_sentence_chunk(b, c3));
  EXPECT_EQ(c3.length, 32767u) << "no point within reach: the chunk is cut at the limit";
}

template <class C>
std::vector<std::basic_string<C>> all_tokens(const C* text, const C* delimiters) {
  tool::tokenizer<C> t(text, delimiters);
  std::vector<std::basic_string<C>> tokens;
  tool::slice<C> token;
  while (t.next(token)) tokens.emplace_back(token.start, token.length);
  return tokens;
}

TEST(TextSplit, tokenizer) {
  struct {
    const char* text;
    const char* delimiters;
    // A delimiter at the start gives an empty token and so do two in a row, but one at the end
    // adds nothing: ",a,," would give "", "a" and "". Each character of the delimiter text
    // separates on its own.
    std::vector<std::string> tokens;
  } cases[] = {
      {",a,,b,", ",", {"", "a", "", "b"}},
      {"a b;c", " ;", {"a", "b", "c"}},
      {"abc", ",", {"abc"}},
      {"", ",", {}},
      {"a,,", ",", {"a", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(all_tokens(c.text, c.delimiters), c.tokens) << c.text;
}

TEST(TextSplit, wide_tokenizer) {
  struct {
    const char16_t* text;
    const char16_t* delimiters;
    // The same rules hold for wide text; the last case has a delimiter outside ASCII.
    std::vector<std::u16string> tokens;
  } cases[] = {
      {u",a", u",", {u"", u"a"}},
      {u"a,", u",", {u"a"}},
      {u"a,,b", u",", {u"a", u"", u"b"}},
      {u"", u",", {}},
      {u",", u",", {u""}},
      {u"x y\u00e9z", u" \u00e9", {u"x", u"y", u"z"}},
  };
  for (const auto& c : cases) EXPECT_EQ(all_tokens(c.text, c.delimiters), c.tokens) << "case " << &c - cases;
}

}  // namespace
