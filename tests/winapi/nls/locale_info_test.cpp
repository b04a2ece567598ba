/*
 * Checks the values GetLocaleInfoW reports for several locales, both as text and as numbers, and
 * how it fails. A helper fetches one value as a string for the table, while the later test calls
 * the function directly to look at sizes, small buffers and error codes. The expected texts are
 * fixed, so locale data that spells a value differently has to be brought into these forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

// The length includes the terminator, which is cut off here. A failed call returns 0 and becomes a
// marker text, so it can't be confused with a value that is empty.
std::u16string info(LCID lcid, LCTYPE type) {
  char16_t text[128];
  int length = GetLocaleInfoW(lcid, type, text, 128);
  return length ? std::u16string(text, size_t(length - 1)) : u"<failed>";
}

}  // namespace

// Days are counted from Monday, so the first day name plus 6 is Sunday, and a first day of the
// week of 6 means Sunday while 0 means Monday. Months work alike: the first plus 11 is December.
// The date order agrees with the short date beside it: 0 for month first, 1 for day first, 2 for
// year first. A grouping of 3;0 repeats threes, as in 1,234,567, while 3;2;0 goes on in twos, as
// in 12,34,567.
TEST(LocaleInfo, ValuesInWindowsForms) {
  constexpr LCID en = 0x0409, de = 0x0407, fr = 0x040C, ja = 0x0411, hi = 0x0439;
  struct {
    LCID lcid;
    LCTYPE type;
    std::u16string value;
  } cases[] = {
      {en, LOCALE_SNAME, u"en-US"},          {en, LOCALE_SISO639LANGNAME, u"en"},  {en, LOCALE_SISO3166CTRYNAME, u"US"},
      {en, LOCALE_ILANGUAGE, u"0409"},       {en, LOCALE_SENGLISHLANGUAGENAME, u"English"},
      {en, LOCALE_SDECIMAL, u"."},           {en, LOCALE_STHOUSAND, u","},         {en, LOCALE_SGROUPING, u"3;0"},
      {en, LOCALE_IDIGITS, u"2"},            {en, LOCALE_ILZERO, u"1"},            {en, LOCALE_INEGNUMBER, u"1"},
      {en, LOCALE_SCURRENCY, u"$"},          {en, LOCALE_ICURRDIGITS, u"2"},       {en, LOCALE_ICURRENCY, u"0"},
      {en, LOCALE_SSHORTDATE, u"M/d/yyyy"},  {en, LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"},
      {en, LOCALE_STIMEFORMAT, u"h:mm:ss tt"}, {en, LOCALE_SSHORTTIME, u"h:mm tt"}, {en, LOCALE_SYEARMONTH, u"MMMM yyyy"},
      {en, LOCALE_IDATE, u"0"},              {en, LOCALE_SDATE, u"/"},             {en, LOCALE_STIME, u":"},
      {en, LOCALE_ITIME, u"0"},              {en, LOCALE_ITIMEMARKPOSN, u"0"},     {en, LOCALE_S1159, u"AM"},
      {en, LOCALE_S2359, u"PM"},             {en, LOCALE_IFIRSTDAYOFWEEK, u"6"},   {en, LOCALE_SDAYNAME1, u"Monday"},
      {en, LOCALE_SABBREVDAYNAME1 + 6, u"Sun"}, {en, LOCALE_SMONTHNAME1 + 11, u"December"},
      {en, LOCALE_SABBREVMONTHNAME1, u"Jan"}, {en, LOCALE_IDEFAULTANSICODEPAGE, u"1252"},
      {de, LOCALE_SDECIMAL, u","},           {de, LOCALE_STHOUSAND, u"."},         {de, LOCALE_SCURRENCY, u"\u20ac"},
      {de, LOCALE_ICURRENCY, u"3"},          {de, LOCALE_INEGCURR, u"8"},          {de, LOCALE_SSHORTDATE, u"dd.MM.yyyy"},
      {de, LOCALE_SLONGDATE, u"dddd, d. MMMM yyyy"}, {de, LOCALE_STIMEFORMAT, u"HH:mm:ss"}, {de, LOCALE_IDATE, u"1"},
      {de, LOCALE_SDATE, u"."},              {de, LOCALE_ITIME, u"1"},             {de, LOCALE_IFIRSTDAYOFWEEK, u"0"},
      {de, LOCALE_SDAYNAME1, u"Montag"},     {de, LOCALE_SNATIVELANGUAGENAME, u"Deutsch"},
      {fr, LOCALE_SDECIMAL, u","},           {fr, LOCALE_SSHORTDATE, u"dd/MM/yyyy"}, {fr, LOCALE_SLONGDATE, u"dddd d MMMM yyyy"},
      {fr, LOCALE_SMONTHNAME1, u"janvier"},  {fr, LOCALE_IDATE, u"1"},
      {ja, LOCALE_SSHORTDATE, u"yyyy/MM/dd"}, {ja, LOCALE_IDATE, u"2"},            {ja, LOCALE_STIMEFORMAT, u"H:mm:ss"},
      {ja, LOCALE_SCURRENCY, u"\uffe5"},     {ja, LOCALE_ICURRDIGITS, u"0"},       {ja, LOCALE_IDEFAULTANSICODEPAGE, u"932"},
      {ja, LOCALE_SABBREVDAYNAME1, u"\u6708"},
      {hi, LOCALE_SGROUPING, u"3;2;0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(info(c.lcid, c.type), c.value) << std::hex << "locale " << c.lcid << " type " << c.type;
}

TEST(LocaleInfo, NumbersSizesAndFailures) {
  DWORD value = 0;
  // For a number the buffer receives a DWORD instead of text, but its size is still counted in
  // WCHARs: 4 bytes divided by 2 gives 2, which is also the result expected.
  EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_RETURN_NUMBER | LOCALE_IDEFAULTANSICODEPAGE, reinterpret_cast<LPWSTR>(&value),
                           sizeof value / sizeof(WCHAR)),
            2);
  EXPECT_EQ(value, 1252u);
  // The decimal separator is text, so asking for it as a number fails even though the buffer is
  // large enough.
  EXPECT_EQ(GetLocaleInfoW(0x0407, LOCALE_RETURN_NUMBER | LOCALE_SDECIMAL, reinterpret_cast<LPWSTR>(&value), 2), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SDAYNAME1, nullptr, 0), 7) << "the size with the terminator";
  char16_t small[3];
  // Monday needs 7 units and only 3 are offered, so the call fails instead of returning a
  // shortened name.
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SDAYNAME1, small, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  // An unknown type is reported as bad flags, whereas the unknown locale below is reported as a
  // bad parameter.
  EXPECT_EQ(GetLocaleInfoW(0x0409, 0x7777, small, 3), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(info(0xFFFF, LOCALE_SNAME), u"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  char16_t name[16];
  EXPECT_GT(GetLocaleInfoEx(u"fr-FR", LOCALE_SNAME, name, 16), 0);
  EXPECT_EQ(std::u16string(name), u"fr-FR");
}
