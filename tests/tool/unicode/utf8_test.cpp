/*
 * Checks UTF-8 in both directions: decoding one code point at a time, decoding whole texts into
 * UTF-16, and encoding single code points. The decoders must agree on how many replacement
 * characters a malformed sequence costs. A round trip then joins encoder and decoder, and the last
 * test covers the scan for leading ASCII bytes.
 */
#include "tool/unicode/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "tool/containers/array.h"

namespace tool {
namespace {

using test_support::as_bytes;

// A sequence cut short costs one U+FFFD for the bytes that were valid so far, so "\xE2\x82" gives
// one. Overlong forms, encoded surrogates and values past U+10FFFF cost one for each byte.
// Literals such as "\x80" "A" are split because the hex escape would otherwise take in the A.
TEST(Utf8, NextCodePoint) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<char32_t> out;  // code points until the slice is empty
  } cases[] = {
      {"ascii", "Ab", {U'A', U'b'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"zero byte is consumed", std::string("\0A", 2), {0, U'A'}},
      {"cut lead", "\xC3", {0xFFFD}},
      {"lone continuation", "\x80" "A", {0xFFFD, U'A'}},
      {"bad continuation keeps the next byte", "\xC3(", {0xFFFD, U'('}},
      {"cut three-byte", "\xE2\x82", {0xFFFD}},
      {"lead F8", "\xF8" "A", {0xFFFD, U'A'}},
      {"overlong slash refused", "\xC0\xAF", {0xFFFD, 0xFFFD}},
      {"overlong nul refused", "\xC0\x80", {0xFFFD, 0xFFFD}},
      {"encoded surrogate refused", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"past U+10FFFF refused", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    bytes s = as_bytes(k.in);
    std::vector<char32_t> got;
    while (!s.empty()) got.push_back(utf8_next(s));
    EXPECT_EQ(got, k.out);
  }
  // At the end of input the answer is 0, the same as for a real zero byte, so the loop above tests
  // the slice instead.
  bytes end;
  EXPECT_EQ(utf8_next(end), U'\0');
}

std::u16string units(const array<char16_t>& a) { return std::u16string(a.begin(), a.end()); }

// Lenient mode replaces malformed input and goes on; strict mode stops at the first fault and
// keeps what it decoded before it. Both report the fault by returning false. For "x\x80y" lenient
// gives x, U+FFFD, y, and strict only x.
TEST(Utf8, DecodeAppend) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string lenient;
    bool clean;
    std::u16string strict;  // what strict mode leaves before it stops
  } cases[] = {
      {"ascii", "abc", u"abc", true, u"abc"},
      {"mixed", "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC", true, u"a\u00E9\u20AC"},
      {"pair", "\xF0\x9F\x98\x80", u"\U0001F600", true, u"\U0001F600"},
      {"leading mark dropped", "\xEF\xBB\xBF" "A", u"A", true, u"A"},
      {"inner mark kept", "A\xEF\xBB\xBF", u"A\uFEFF", true, u"A\uFEFF"},
      {"bad continuation keeps the next byte", "\xC3(", u"\uFFFD(", false, u""},
      {"lone continuation", "x\x80y", u"x\uFFFDy", false, u"x"},
      {"cut at end", "a\xE2\x82", u"a\uFFFD", false, u"a"},
      {"cut three-byte before ascii", "[\xE9" "abc]", u"[\uFFFD" "abc]", false, u"["},
      {"cut three-byte before its quote", "\"\xE9\", 1", u"\"\uFFFD\", 1", false, u"\""},
      {"lead F8", "\xF8z", u"\uFFFDz", false, u""},
      {"lead FF", "[\xFF]", u"[\uFFFD]", false, u"["},
      {"each stray continuation counts", "\x80\xBF", u"\uFFFD\uFFFD", false, u""},
      {"lead F5 and its trail", "\xF7\xBF\xBF\xBF!", u"\uFFFD\uFFFD\uFFFD\uFFFD!", false, u""},
      {"F4 past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false, u""},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true, u"\U0010FFFF"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false, u""},
      {"encoded low surrogate", "a\xED\xBF\xBF", u"a\uFFFD\uFFFD\uFFFD", false, u"a"},
      {"overlong slash", "..\xC0\xAF..", u"..\uFFFD\uFFFD..", false, u".."},
      {"overlong nul", "\xC0\x80", u"\uFFFD\uFFFD", false, u""},
      {"three-byte overlong", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false, u""},
      {"four-byte overlong", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false, u""},
      {"shortest forms at the edges", "\xC2\x80\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80",
       u"\u0080\u0800\uD7FF\uE000\U00010000", true, u"\u0080\u0800\uD7FF\uE000\U00010000"},
      {"empty", "", u"", true, u""},
      {"four-byte lead cut at end", "abc\xF4", u"abc\uFFFD", false, u"abc"},
      {"cut four-byte then a pair", "\xF0\x9F\xF0\x9F\x98\x80", u"\uFFFD\U0001F600", false, u""},
      {"ascii runs around a pair", "0123456789abcdef\xC3\xA9ghijklmnopqrstu", u"0123456789abcdef\u00E9ghijklmnopqrstu",
       true, u"0123456789abcdef\u00E9ghijklmnopqrstu"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    array<char16_t> out;
    EXPECT_EQ(utf8_decode_append(as_bytes(k.in), out), k.clean);
    EXPECT_EQ(units(out), k.lenient);
    // A separate array is needed because decoding appends to whatever the output already holds.
    array<char16_t> strict_out;
    EXPECT_EQ(utf8_decode_append(as_bytes(k.in), strict_out, true), k.clean);
    EXPECT_EQ(units(strict_out), k.strict);
  }
}

// A byte order mark is dropped only where it would be the first unit of the output. With text
// already there it is kept as U+FEFF.
TEST(Utf8, DecodeAppendsToExistingText) {
  array<char16_t> out;
  out.push(u'>');
  EXPECT_TRUE(utf8_decode_append(as_bytes("\xEF\xBB\xBFok"), out));
  EXPECT_EQ(units(out), u">\uFEFFok");  // the mark is not first in the output
  // One unit already present plus one for each of the five input bytes makes 6, although only 4
  // units end up in use.
  EXPECT_GE(out.capacity(), size_t(6));
}

// The encoder does not validate: it writes a surrogate as three bytes and values up to 0x1FFFFF as
// four, which the decoder refuses. From 0x200000 on, the value no longer fits four bytes and
// nothing is appended.
TEST(Utf8, Append) {
  struct Case {
    char32_t c;
    std::string out;
  } cases[] = {
      {0x41, "A"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xD800, "\xED\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
      {0x200000, ""},
  };
  for (const Case& k : cases) {
    array<uint8_t> out;
    utf8_append(k.c, out);
    EXPECT_EQ(std::string(out.begin(), out.end()), k.out) << std::hex << uint32_t(k.c);
  }
}

TEST(Utf8, RoundTripsEveryScalarValue) {
  // Values below 0x800 are all tried, and every 61st from there on, to keep the test quick.
  for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 61)) {
    // Surrogates are skipped because their encoded form does not decode back.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    array<uint8_t> encoded;
    utf8_append(c, encoded);
    bytes s = encoded.to_slice();
    ASSERT_EQ(uint32_t(utf8_next(s)), uint32_t(c));
    // Nothing may be left over: the decoder must consume exactly the bytes the encoder wrote.
    ASSERT_TRUE(s.empty());
  }
}

// The ASCII run ends at the first byte of 0x80 or more wherever it falls among the sixteen- and
// eight-byte steps, and at the end of the bytes.
TEST(Utf8, AsciiRunEndsAtItsFirstOtherByte) {
  // Lengths up to 40 allow two sixteen-byte steps and one of eight, as well as shorter tails of
  // every size. Length 0 may pass a null pointer, which must not be read.
  for (size_t n = 0; n <= 40; ++n) {
    std::vector<uint8_t> text(n, 'a');
    EXPECT_EQ(utf8_ascii_run(text.data(), n), n) << n;
    for (size_t at = 0; at < n; ++at) {
      text[at] = 0xC3;
      EXPECT_EQ(utf8_ascii_run(text.data(), n), at) << n << " " << at;
      // Restored so that the next round has a single non-ASCII byte; otherwise the scan would stop
      // at the earlier one.
      text[at] = 'a';
    }
  }
}

}  // namespace
}  // namespace tool
