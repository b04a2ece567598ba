/*
 * Checks the lookup of code pages by encoding name and the conversion of text from bytes to UTF-16
 * and back. Decoding and encoding treat names differently: decoding falls back to UTF-8 for a name
 * it does not know, while encoding refuses it. Encoding adds to the caller's array and does not
 * replace its content.
 */
#include "tool/text/encodings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace {

tool::bytes raw(const std::vector<uint8_t>& v) { return tool::bytes(v.data(), v.size()); }
using test_support::str;
// Copied into a standard vector so that the test library can compare and print the bytes.
std::vector<uint8_t> vec(const tool::array<uint8_t>& a) { return std::vector<uint8_t>(a.begin(), a.end()); }

TEST(Encodings, code_pages_of_names) {
  // Upper and lower case are treated alike, and 0 stands for a name without a code page. The two
  // longest names differ by one letter, to test the length limit from both sides.
  struct {
    const char* name;
    unsigned code_page;
  } cases[] = {
      {"utf-8", 65001},          {"UTF-8", 65001},    {"Windows-1251", 1251}, {"iso-8859-1", 1252},
      {"us-ascii", 1252},        {"asmo-708", 708},   {"x-mac-turkish", 10081}, {"gbk", 936},
      {"x-ebcdic-cyrillicserbianbulgarian", 21025},  // the longest name, 33 characters
      {"x-ebcdic-cyrillicserbianbulgarianx", 0},     // 34 characters
      {"oem", 1},                {"system", 0},       {"ab", 0},              {"", 0},
      {"utf8", 0},               {"zzzzzz", 0},
  };
  for (auto& c : cases) EXPECT_EQ(tool::code_page_of(c.name), c.code_page) << c.name;
}

TEST(Encodings, decoding) {
  // In the little-endian case the bytes 10 04 form 0x0410. In the big-endian case the leftover
  // byte 42 becomes the high half of 0x4200.
  struct {
    const char* encoding;
    std::vector<uint8_t> data;
    std::u16string text;
  } cases[] = {
      {"utf-8", {0x41, 0xC3, 0xA9}, u"A\u00E9"},
      {"system", {0x41, 0xC3, 0xA9}, u"A\u00E9"},
      {"no-such-encoding", {0xE2, 0x82, 0xAC}, u"\u20AC"},
      {"utf-16le", {0x41, 0x00, 0x10, 0x04, 0x42}, u"A\u0410"},  // the odd last byte dropped
      {"utf-16be", {0x00, 0x41, 0x42}, u"A\u4200"},              // the odd last byte paired with 0
      {"iso-8859-1", {0x80, 0x41}, u"\u20AC" u"A"},              // taken as code page 1252
      {"us-ascii", {0x80}, u"\u20AC"},
      {"windows-1251", {0xC0, 0xE1}, u"\u0410\u0431"},
      {"koi8-r", {0xE1}, u"\u0410"},
      {"utf-8", {}, u""},
      {"windows-1251", {}, u""},
  };
  for (auto& c : cases) EXPECT_EQ(str(tool::decode_to_wide(raw(c.data), c.encoding)), c.text) << c.encoding;
}

TEST(Encodings, encoding_appends) {
  struct {
    const char* encoding;
    const char16_t* text;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"utf-8", u"A\u00E9", {0x41, 0xC3, 0xA9}},
      {"UTF-16LE", u"A\u0410", {0x41, 0x00, 0x10, 0x04}},
      {"utf-16be", u"A\u0410", {0x00, 0x41, 0x04, 0x10}},
      {"windows-1251", u"\u0410\u0431", {0xC0, 0xE1}},
      {"windows-1252", u"\u20AC", {0x80}},
  };
  for (auto& c : cases) {
    // The byte already present must still come first afterwards, which shows that the result is
    // appended.
    tool::array<uint8_t> out{0xFF};
    EXPECT_TRUE(tool::encode_from_wide(c.text, c.encoding, out)) << c.encoding;
    std::vector<uint8_t> expect{0xFF};
    expect.insert(expect.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(vec(out), expect) << c.encoding << ": appended after what was there";
  }
  // Decoding accepts the first two names, but here all three must return false and leave the array
  // as it was.
  for (const char* refused : {"system", "no-such-encoding", ""}) {
    tool::array<uint8_t> out{7};
    EXPECT_FALSE(tool::encode_from_wide(u"abc", refused, out)) << refused;
    EXPECT_EQ(vec(out), std::vector<uint8_t>{7}) << refused;
  }
}

}  // namespace
