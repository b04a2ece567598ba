/*
 * Checks conversion between code page bytes and UTF-16 in both directions, along with the queries
 * about code pages. Two helpers first ask for the size and then convert into a string of exactly
 * that size; tests of short buffers, terminators and error codes call the functions directly. The
 * system's ANSI and OEM code pages are expected to be UTF-8, and several tests depend on that.
 * Which code pages exist is fixed by two lists, one of pages that must be refused and one of pages
 * that must be valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

// Both passes must use the same flags and input, or the size from the first would not fit the
// second. The length is explicit, so no terminator is converted. A size of 0 skips the second pass
// and gives an empty string, which leaves the error code of a failed call in place for the test.
std::u16string to_wide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  int size = MultiByteToWideChar(cp, flags, bytes.data(), int(bytes.size()), nullptr, 0);
  std::u16string out(size_t(size), u'\0');
  if (size) MultiByteToWideChar(cp, flags, bytes.data(), int(bytes.size()), out.data(), size);
  return out;
}

// The default character and the used flag go to both passes, because a replacement can change the
// number of bytes. When there is output, the flag the caller sees comes from the second pass.
std::string to_bytes(UINT cp, const std::u16string& text, BOOL* used_default = nullptr, const char* default_char = nullptr) {
  int size = WideCharToMultiByte(cp, 0, text.data(), int(text.size()), nullptr, 0, default_char, used_default);
  std::string out(size_t(size), '\0');
  if (size) WideCharToMultiByte(cp, 0, text.data(), int(text.size()), out.data(), size, default_char, used_default);
  return out;
}

}  // namespace

// Each row must convert exactly both ways, so it holds only text with one spelling in its code
// page. The euro sign shows the difference between pages: three bytes in UTF-8, 0x80 in 1252 and
// 0xA4 in 28605.
TEST(MultiByte, RoundTripsThroughCodePages) {
  struct {
    UINT cp;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {CP_UTF8, "gr\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80", u"gr\u00fc\u00df \U0001F600"},
      {CP_ACP, "\xe2\x82\xac", u"\u20ac"},
      {1252, "\x80 caf\xe9", u"\u20ac caf\u00e9"},
      {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", u"\u041f\u0440\u0438\u0432\u0435\u0442"},
      {932, "\x93\xfa\x96\x7b\x82\xa0", u"\u65e5\u672c\u3042"},
      {936, "\xd6\xd0\xce\xc4", u"\u4e2d\u6587"},
      {949, "\xc7\xd1\xb1\xdb", u"\ud55c\uae00"},
      {437, "\x82\xb0", u"\u00e9\u2591"},
      {20866, "\xf0\xd2\xc9", u"\u041f\u0440\u0438"},
      {28605, "\xa4", u"\u20ac"},
      {37, "\xc1\x81", u"Aa"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code page " + std::to_string(c.cp));
    EXPECT_EQ(to_wide(c.cp, c.bytes), c.text);
    EXPECT_EQ(to_bytes(c.cp, c.text), c.bytes);
  }
}

TEST(MultiByte, TerminatedInputAndSizes) {
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 8), 4) << "-1 converts the terminator too";
  EXPECT_EQ(wide[3], u'\0');
  // The three letters would fit, but the terminator makes 4 units, so a buffer of 3 fails.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, wide, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  char narrow[8];
  // The letter takes two bytes in UTF-8 and the terminator one.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00e9", -1, narrow, 8, nullptr, nullptr), 3);
  // A length of 0 is an error and not an empty conversion, so callers with empty text can't tell
  // it from other failures by the result alone.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// ASCII text takes a path of its own; it answers as the converters answer other text: sizes,
// the terminator, and what fits written into a short buffer before it fails.
TEST(MultiByte, AsciiTextAnswersAsOtherTextDoes) {
  struct {
    const char* name;
    std::u16string text;
    std::string bytes;
  } cases[] = {{"ASCII", u"abc", "abc"}, {"not ASCII", u"\u00e9b", "\xc3\xa9" "b"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int bytes = int(c.bytes.size()), units = int(c.text.size());
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.text.c_str(), -1, nullptr, 0, nullptr, nullptr), bytes + 1);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.bytes.c_str(), -1, nullptr, 0), units + 1);
    // The filler shows how far the conversion writes: bytes that are still z were not touched.
    char narrow[8] = "zzzzzzz";
    SetLastError(0);
    // Both texts need 3 bytes and get room for 2. The first row leaves ab and the second the two
    // bytes of its first letter, each followed by an untouched z.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.text.c_str(), units, narrow, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(narrow, 3), c.bytes.substr(0, 2) + "z") << "what fits is written";
    char16_t wide[8] = u"zzzzzzz";
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.bytes.c_str(), -1, wide, 8), units + 1);
    EXPECT_EQ(std::u16string(wide, size_t(units) + 1), c.text + u'\0');
    // The short buffer above left an error behind and nothing here resets it, so the successful
    // conversion has to clear it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, c.text.c_str(), units, narrow, 8, nullptr, nullptr), bytes)
        << "the system code pages are UTF-8";
  }
}

// Without the strict flag each bad byte is replaced and the call succeeds; with it the whole call
// fails. In the UTF-8 sample 0xFF can never occur and 0xC3 lacks its second byte, so two
// replacement characters follow the a.
TEST(MultiByte, InvalidInput) {
  std::string bad_utf8 = "a\xff\xc3";
  EXPECT_EQ(to_wide(CP_UTF8, bad_utf8), u"a\ufffd\ufffd");
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad_utf8.data(), 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(to_wide(932, "\x82\xa0\xff"), u"\u3042?") << "a byte the code page cannot decode";
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x82\xa0\xff", 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));

  // Half of a surrogate pair has no UTF-8 form. It becomes U+FFFD, which is the three bytes EF BF
  // BD, unless the strict flag makes the call fail.
  std::u16string lone_surrogate = u"a\xd800z";
  EXPECT_EQ(to_bytes(CP_UTF8, lone_surrogate), "a\xef\xbf\xbdz");
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone_surrogate.data(), 3, narrow, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(MultiByte, DefaultCharacterForUnmappableText) {
  BOOL used = FALSE;
  EXPECT_EQ(to_bytes(1252, u"a\u4e2d", &used), "a?");
  EXPECT_TRUE(used);
  // The flag is still TRUE from the call before, so this also checks that a conversion without
  // replacements sets it back to FALSE.
  EXPECT_EQ(to_bytes(1252, u"abc", &used), "abc");
  EXPECT_FALSE(used);
  EXPECT_EQ(to_bytes(1252, u"\u4e2d", &used, "*"), "*");
  EXPECT_EQ(to_bytes(37, u"\u4e2d", &used), "\x6f") << "'?' in EBCDIC";
  char narrow[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, narrow, 8, "*", nullptr), 0) << "UTF-8 takes no default";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(MultiByte, FlagsAndMissingCodePages) {
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(MultiByteToWideChar(1252, 0x10000, "a", 1, wide, 8), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  // Code pages this system does not have fail like uninstalled ones.
  for (UINT cp : {1200u, 1201u, 1361u, 10001u, 10002u, 10003u, 10004u, 10005u, 10008u, 10079u, 20000u, 20002u, 20105u,
                  20106u, 20107u, 20108u, 20423u, 20833u, 20880u, 20905u, 29001u, 50931u, 99999u}) {
    // Reset for each page, since the page before leaves the same error code and would hide a call
    // that sets none.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "a", 1, wide, 8), 0) << cp;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << cp;
    EXPECT_FALSE(IsValidCodePage(cp)) << cp;
  }
}

// Only the validity query is checked here, not a conversion. A page can stand in this list or in
// the refused one above, not in both, as the two expect opposite answers.
TEST(MultiByte, EveryOtherNamedCodePageExists) {
  // The code pages of the engine's encoding names, apart from the ones above.
  for (UINT cp : {37u, 437u, 708u, 720u, 737u, 775u, 850u, 852u, 857u, 861u, 862u, 866u, 869u, 870u, 874u, 875u, 932u,
                  936u, 949u, 950u, 1026u, 1140u, 1141u, 1142u, 1143u, 1144u, 1145u, 1146u, 1147u, 1148u, 1149u, 1250u,
                  1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 10000u, 10006u, 10007u, 10029u, 10081u, 20273u,
                  20277u, 20278u, 20280u, 20284u, 20285u, 20290u, 20420u, 20424u, 20838u, 20866u, 20871u, 21025u, 21866u,
                  28592u, 28593u, 28594u, 28595u, 28596u, 28597u, 28598u, 28599u, 28605u, 38598u, 50221u, 50222u, 50225u,
                  50930u, 50933u, 50935u, 50937u, 50939u, 51932u, 51936u, 51949u, 52936u, 57002u, 57003u, 57004u, 57005u,
                  57006u, 57007u, 57008u, 57009u, 57010u, 57011u, 65000u, 65001u})
    EXPECT_TRUE(IsValidCodePage(cp)) << cp;
}

// LeadByte holds pairs of first and last lead byte, ended by zeros. Page 932 has two ranges, 0x81
// to 0x9F and 0xE0 to 0xFC, so the fifth entry is 0; a single-byte page such as 1252 starts with 0
// at once.
TEST(MultiByte, CodePageInformation) {
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.DefaultChar[0], '?');
  EXPECT_EQ(info.LeadByte[0], 0);
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  EXPECT_EQ(info.LeadByte[0], 0x81);
  EXPECT_EQ(info.LeadByte[1], 0x9F);
  EXPECT_EQ(info.LeadByte[2], 0xE0);
  EXPECT_EQ(info.LeadByte[3], 0xFC);
  EXPECT_EQ(info.LeadByte[4], 0);
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(info.MaxCharSize, 4u) << "the ANSI code page is UTF-8";
  EXPECT_FALSE(GetCPInfo(1361, &info));
  EXPECT_EQ(GetACP(), 65001u);
  EXPECT_EQ(GetOEMCP(), 65001u);
}

// In page 932, 0x82 lies in the first lead range, while 0xA0 falls in the gap between 0x9F and
// 0xE0. A page that is not available answers FALSE. The results are compared for equality, so TRUE
// must be exactly 1 and not just nonzero.
TEST(MultiByte, LeadBytesOfDoubleBytePages) {
  struct {
    UINT code_page;
    BYTE byte;
    BOOL lead;
  } cases[] = {{932, 0x82, TRUE},  {932, 0x41, FALSE}, {932, 0xA0, FALSE}, {932, 0xE0, TRUE}, {936, 0xC4, TRUE},
               {949, 0xB0, TRUE},  {950, 0xA4, TRUE},  {1252, 0xE9, FALSE}, {1361, 0x84, FALSE}};
  for (const auto& c : cases) EXPECT_EQ(IsDBCSLeadByteEx(c.code_page, c.byte), c.lead) << c.code_page << " " << int(c.byte);
}
