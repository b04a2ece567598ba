/*
 * Formats fixed dates and times through GetDateFormatW and GetTimeFormatW and compares the text
 * with what each locale, flag or picture should give. Two helpers turn a call into a string, or
 * into a marker text when it fails, so that tables can hold successes and single checks can test
 * failures. After a failure the tests read GetLastError at once, before another call can change
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "winapi/test_text.h"
#include "windows.h"

namespace {

// The weekday field says 0, which is Sunday, yet the tables expect Tuesday: the name has to be
// worked out from the date, not taken from this field.
const SYSTEMTIME moment{2024, 3, 0, 5, 13, 7, 9, 250};  // Tuesday 5 March 2024, 13:07:09

// The returned length counts the terminator, so one is taken off: 3/5/2024 comes back as 9 and
// gives 8 characters. A length of 0 means failure and must be caught first, or the subtraction
// would wrap to a huge size.
std::u16string date(LCID lcid, DWORD flags, const char16_t* picture, const SYSTEMTIME& when = moment) {
  char16_t text[128];
  int length = GetDateFormatW(lcid, flags, &when, picture, text, 128);
  return length ? std::u16string(text, size_t(length - 1)) : u"<failed>";
}

std::u16string time(LCID lcid, DWORD flags, const char16_t* picture, const SYSTEMTIME& when = moment) {
  char16_t text[128];
  int length = GetTimeFormatW(lcid, flags, &when, picture, text, 128);
  return length ? std::u16string(text, size_t(length - 1)) : u"<failed>";
}

}  // namespace

// With neither flags nor picture the short date is used. In a picture, quoted text is copied, a
// doubled quote gives one quote, and letters that belong to times stay as they are, so hh:mm comes
// out unchanged. The two Russian rows expect different forms of the month: one beside a day
// number, another when it stands alone.
TEST(DateFormat, LocaleStylesAndPictures) {
  struct {
    LCID lcid;
    DWORD flags;
    const char16_t* picture;
    std::u16string text;
  } cases[] = {
      {0x0409, DATE_SHORTDATE, nullptr, u"3/5/2024"},
      {0x0409, DATE_LONGDATE, nullptr, u"Tuesday, March 5, 2024"},
      {0x0409, DATE_YEARMONTH, nullptr, u"March 2024"},
      {0x0409, 0, nullptr, u"3/5/2024"},
      {0x0407, DATE_SHORTDATE, nullptr, u"05.03.2024"},
      {0x0407, DATE_LONGDATE, nullptr, u"Dienstag, 5. M\u00e4rz 2024"},
      {0x040C, DATE_LONGDATE, nullptr, u"mardi 5 mars 2024"},
      {0x0411, DATE_SHORTDATE, nullptr, u"2024/03/05"},
      {0x0411, DATE_LONGDATE, nullptr, u"2024\u5e743\u67085\u65e5\u706b\u66dc\u65e5"},
      {0x0409, 0, u"dddd, MMMM d, yyyy", u"Tuesday, March 5, 2024"},
      {0x0409, 0, u"ddd dd MMM yy", u"Tue 05 Mar 24"},
      {0x0409, 0, u"d/M/y", u"5/3/24"},
      {0x0409, 0, u"'day' d 'of' MMMM, ''yy", u"day 5 of March, '24"},
      {0x0409, 0, u"yyyy-MM-dd hh:mm", u"2024-03-05 hh:mm"},
      {0x0409, 0, u"gg yyyy", u"AD 2024"},
      {0x0419, 0, u"d MMMM", u"5 \u043c\u0430\u0440\u0442\u0430"},
      {0x0419, 0, u"MMMM", u"\u043c\u0430\u0440\u0442"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(date(c.lcid, c.flags, c.picture), c.text)
        << std::hex << c.lcid << " flags " << c.flags << " " << winapi_test::narrow(c.picture ? c.picture : u"");
}

TEST(DateFormat, RefusesBadDatesAndFlags) {
  SYSTEMTIME february_30{2023, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_EQ(date(0x0409, 0, nullptr, february_30), u"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A style flag and a picture of one's own exclude each other, as do two style flags in the next
  // call.
  EXPECT_EQ(date(0x0409, DATE_LONGDATE, u"yyyy"), u"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  EXPECT_EQ(date(0x0409, DATE_LONGDATE | DATE_SHORTDATE, nullptr), u"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  // A null buffer of size 0 asks for the size needed: four digits and the terminator make 5.
  EXPECT_EQ(GetDateFormatW(0x0409, 0, &moment, u"yyyy", nullptr, 0), 5);
  EXPECT_GT(GetDateFormatW(0x0409, 0, nullptr, u"yyyy", nullptr, 0), 0) << "null means now";
}

// Hour 0 is written as 12 by the twelve-hour default and as 00 by HH. Forcing 24 hours keeps the
// PM marker, and dropping the marker from a picture also drops the space beside it. Date letters
// such as yyyy are copied as text.
TEST(TimeFormat, PicturesAndFlags) {
  SYSTEMTIME midnight{2024, 1, 0, 1, 0, 5, 0, 0};
  struct {
    LCID lcid;
    DWORD flags;
    const char16_t* picture;
    SYSTEMTIME when;
    std::u16string text;
  } cases[] = {
      {0x0409, 0, nullptr, moment, u"1:07:09 PM"},
      {0x0409, TIME_NOSECONDS, nullptr, moment, u"1:07 PM"},
      {0x0409, TIME_NOMINUTESORSECONDS, nullptr, moment, u"1 PM"},
      {0x0409, TIME_NOTIMEMARKER, nullptr, moment, u"1:07:09"},
      {0x0409, TIME_FORCE24HOURFORMAT, nullptr, moment, u"13:07:09 PM"},
      {0x0409, 0, nullptr, midnight, u"12:05:00 AM"},
      {0x0407, 0, nullptr, moment, u"13:07:09"},
      {0x0409, 0, u"hh:mm:ss t", moment, u"01:07:09 P"},
      {0x0409, 0, u"HH 'h' mm", midnight, u"00 h 05"},
      {0x0409, 0, u"tt h:mm", moment, u"PM 1:07"},
      {0x0409, TIME_NOTIMEMARKER, u"tt h:mm", moment, u"1:07"},
      {0x0409, 0, u"H yyyy", moment, u"13 yyyy"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(time(c.lcid, c.flags, c.picture, c.when), c.text)
        << std::hex << c.lcid << " flags " << c.flags << " " << winapi_test::narrow(c.picture ? c.picture : u"");
  // Hours run from 0 to 23, so 24 is refused and not carried into the next day.
  SYSTEMTIME bad{2024, 1, 0, 1, 24, 0, 0, 0};
  EXPECT_EQ(time(0x0409, 0, nullptr, bad), u"<failed>");
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}
