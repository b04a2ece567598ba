/*
 * Checks how two strings are ordered under different flags, locales and lengths. A table drives
 * the flag cases through CompareStringW, then single calls cover other locales, explicit lengths
 * and the narrow forms. The CompareString functions answer CSTR_LESS_THAN, CSTR_EQUAL or
 * CSTR_GREATER_THAN and keep 0 for failure, whereas lstrcmpiA answers 0 for equal strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

// Several rows pair a strict comparison with a relaxed one over the same text. Without flags
// file10 sorts before file9, because 1 is less than 9; with SORT_DIGITSASNUMBERS the numbers 10
// and 9 are compared and the answer turns round.
TEST(CompareString, FlagsChooseWhatCounts) {
  struct {
    DWORD flags;
    const char16_t *a, *b;
    int expected;
  } cases[] = {
      {0, u"apple", u"banana", CSTR_LESS_THAN},
      {0, u"apple", u"Apple", CSTR_LESS_THAN},
      {NORM_IGNORECASE, u"apple", u"APPLE", CSTR_EQUAL},
      {LINGUISTIC_IGNORECASE, u"stra\u00dfe", u"STRA\u00dfE", CSTR_EQUAL},
      {0, u"cote", u"c\u00f4te", CSTR_LESS_THAN},
      {NORM_IGNORENONSPACE, u"cote", u"c\u00f4te", CSTR_EQUAL},
      {NORM_IGNORENONSPACE, u"cote", u"Cote", CSTR_LESS_THAN},
      {NORM_IGNORECASE | NORM_IGNORENONSPACE, u"C\u00d4TE", u"cote", CSTR_EQUAL},
      {0, u"co-op", u"coop", CSTR_LESS_THAN},
      {NORM_IGNORESYMBOLS, u"co-op", u"coop", CSTR_EQUAL},
      {0, u"file10", u"file9", CSTR_LESS_THAN},
      {SORT_DIGITSASNUMBERS, u"file10", u"file9", CSTR_GREATER_THAN},
      {NORM_IGNOREWIDTH, u"\uff21\uff22", u"AB", CSTR_EQUAL},
      {NORM_IGNOREWIDTH, u"\uff76\uff9e", u"\u30ac", CSTR_EQUAL},
      {NORM_IGNOREKANATYPE, u"\u3042", u"\u30a2", CSTR_EQUAL},
      // One side folded, the other already plain or only composed.
      {NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE, u"A\uff76\uff9e", u"A\u30ac", CSTR_EQUAL},
      {NORM_IGNOREWIDTH | NORM_IGNOREKANATYPE, u"x\u3042", u"x\u30a2", CSTR_EQUAL},
      {NORM_IGNOREWIDTH, u"e\u0301t\u00e9", u"\u00e9te\u0301", CSTR_EQUAL},
      {NORM_IGNOREWIDTH, u"r\u00e9sum\u00e9", u"resume", CSTR_GREATER_THAN},
      {0, u"abc", u"abc", CSTR_EQUAL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareStringW(0x0409, c.flags, c.a, -1, c.b, -1), c.expected)
        << winapi_test::narrow(c.a) << " vs " << winapi_test::narrow(c.b) << " flags " << std::hex << c.flags;
}

TEST(CompareString, LocaleOrderLengthsAndOtherForms) {
  EXPECT_EQ(CompareStringW(0x041D, 0, u"\u00f6", -1, u"z", -1), CSTR_GREATER_THAN) << "Swedish sorts \u00f6 after z";
  EXPECT_EQ(CompareStringW(0x0407, 0, u"\u00f6", -1, u"z", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringW(0x0409, 0, u"abcX", 3, u"abcY", 3), CSTR_EQUAL) << "explicit lengths";
  EXPECT_EQ(CompareStringEx(u"sv-SE", 0, u"\u00f6", -1, u"z", -1, nullptr, nullptr, 0), CSTR_GREATER_THAN);
  // The bytes are UTF-8, so the two sides match only if the narrow form decodes them that way
  // before it folds case.
  EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, "\xc3\xa9t\xc3\xa9", -1, "\xc3\x89T\xc3\x89", -1), CSTR_EQUAL);
  EXPECT_EQ(lstrcmpiA("Hello", "hello"), 0);
  EXPECT_LT(lstrcmpiA("alpha", "Beta"), 0);
  EXPECT_GT(lstrcmpiA("b", nullptr), 0);
}

TEST(CompareString, RefusesBadArguments) {
  EXPECT_EQ(CompareStringW(0x0409, 0, nullptr, -1, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // -1 stands for terminated text, but -2 is refused instead of being read the same way.
  EXPECT_EQ(CompareStringW(0x0409, 0, u"a", -2, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CompareStringW(0x0409, 0x40000000 >> 1, u"a", -1, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  // Only the result is checked for this locale, not the error code.
  EXPECT_EQ(CompareStringW(0xFFFF, 0, u"a", -1, u"a", -1), 0);
}
