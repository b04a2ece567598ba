/*
 * Checks locale-aware date and time formatting against fixed expected texts. The free functions
 * are tested first from a table of locales and styles; the date_time methods are then held to
 * literals or to what the free functions return. A last test reads the conventions behind the
 * formats, such as the first weekday, date order and day markers. The formatting tests share one
 * constant moment, so differences in the output come from the locale, style or picture alone.
 */
#include "tool/time/date_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/strings.h"
#include "tool/time/date_time.h"
#include "tool/text/string.h"

namespace {

using tool::date_time;

using test_support::str;

// A Tuesday whose fields expose formatting mistakes: month 3 and day 5 differ, so swapped order
// shows; the single digits show zero padding (3/5/2024 against 05.03.2024); hour 14 separates the
// 12-hour from the 24-hour clock.
const date_time afternoon = date_time::from_fields(2024, 3, 5, 14, 5, 9);

using formatter = tool::ustring (*)(tool::wchars, const date_time&, tool::wchars);

// The style argument is either a named style or a picture: "long" picks the locale's own form,
// while "yyyy-MM-dd" is followed letter by letter. An empty style gives the same text as "short".
TEST(DateFormat, dates_and_times_by_style_and_picture) {
  const formatter date = tool::locale_format_date, time = tool::locale_format_time;
  struct {
    formatter format;
    const char16_t* locale;
    const char16_t* style;
    std::u16string text;
  } cases[] = {
      {date, u"en-US", u"", u"3/5/2024"},
      {date, u"en-US", u"short", u"3/5/2024"},
      {date, u"en-US", u"medium", u"3/5/2024"},
      {date, u"en-US", u"long", u"Tuesday, March 5, 2024"},
      {date, u"en-US", u"full", u"Tuesday, March 5, 2024"},
      {date, u"de-DE", u"short", u"05.03.2024"},
      {date, u"en-US", u"yyyy-MM-dd", u"2024-03-05"},
      {date, u"en-US", u"ddd d MMM", u"Tue 5 Mar"},
      {time, u"en-US", u"", u"2:05 PM"},
      {time, u"en-US", u"short", u"2:05 PM"},
      {time, u"en-US", u"long", u"2:05:09 PM"},
      {time, u"en-US", u"medium", u"2:05:09 PM"},
      {time, u"de-DE", u"long", u"14:05:09"},
      {time, u"en-US", u"HH'h'mm", u"14h05"},
  };
  for (auto& c : cases) {
    // Copying char16_t units into a std::string narrows each one, which loses nothing here because
    // the styles are all ASCII.
    SCOPED_TRACE(std::string(c.format == date ? "date " : "time ") +
                 std::string(c.style, c.style + std::char_traits<char16_t>::length(c.style)));
    EXPECT_EQ(str(c.format(c.locale, afternoon, c.style)), c.text);
  }
}

TEST(DateFormat, pictures_and_both_parts_of_the_users_locale) {
  EXPECT_EQ(str(afternoon.format_date_picture(u"yyyy-MM-dd")), u"2024-03-05");
  EXPECT_EQ(str(afternoon.format_time_picture(u"HH:mm:ss")), u"14:05:09");
  EXPECT_EQ(str(date_time{-1}.format_date_picture(u"yyyy")), u"") << "before 1601";

  // An empty locale name means the user's locale, whose texts vary by machine, so the results are
  // compared with each other instead of with literals.
  tool::ustring date = tool::locale_format_date(u"", afternoon, u"short");
  tool::ustring time = tool::locale_format_time(u"", afternoon, u"short");
  tool::ustring long_time = tool::locale_format_time(u"", afternoon, u"long");
  // Without this guard the comparisons below could pass with empty text on both sides.
  ASSERT_GT(date.length(), 0u);
  // The second argument works as bits: 1 is the date, 2 the time, and 3 both, joined by one space.
  // The first argument chooses the long form.
  EXPECT_EQ(str(afternoon.format_locale(false, 1)), str(date));
  EXPECT_EQ(str(afternoon.format_locale(false, 2)), str(time));
  EXPECT_EQ(str(afternoon.format_locale(false, 3)), str(date) + u" " + str(time));
  EXPECT_EQ(str(afternoon.format_locale(true, 2)), str(long_time));

  // A named locale's words and order.
  EXPECT_EQ(str(afternoon.format_locale(true, 3, u"de-DE")), u"Dienstag, 5. März 2024 14:05:09");
  EXPECT_EQ(str(afternoon.format_date_picture(u"dddd", u"fr-FR")), u"mardi");
  EXPECT_EQ(str(afternoon.format_time_picture(u"tt", u"ja-JP")), u"午後");
}

TEST(DateFormat, locale_conventions) {
  // Weekdays count from Monday as 0, so 6 is Sunday.
  EXPECT_EQ(tool::locale_first_day_of_week(u"en-US"), 6);
  EXPECT_EQ(tool::locale_first_day_of_week(u"de-DE"), 0);

  EXPECT_EQ(str(tool::locale_day_name(u"en-US", 0, 63)), u"Mon");
  EXPECT_EQ(str(tool::locale_day_name(u"en-US", 6, 63)), u"Sun");
  // The last argument caps the length: 2 cuts "Wed" to "We" and 0 leaves nothing. Day 7 is out of
  // range and gives empty text.
  EXPECT_EQ(str(tool::locale_day_name(u"en-US", 2, 2)), u"We");
  EXPECT_EQ(str(tool::locale_day_name(u"en-US", 2, 0)), u"");
  EXPECT_EQ(str(tool::locale_day_name(u"en-US", 7, 63)), u"");

  tool::date_order us = tool::locale_date_order(u"en-US");
  EXPECT_EQ(us.order, 0);
  EXPECT_EQ(us.separator, u'/');
  tool::date_order de = tool::locale_date_order(u"de-DE");
  EXPECT_EQ(de.order, 1);
  EXPECT_EQ(de.separator, u'.');
  EXPECT_EQ(tool::locale_date_order(u"ar-SA").separator, u'/') << "the direction mark before it is no separator";

  tool::time_format us_time = tool::locale_time_format(u"en-US");
  EXPECT_FALSE(us_time.hours_24);
  EXPECT_EQ(us_time.marker_position, 0);
  EXPECT_EQ(std::u16string(us_time.am), u"AM");
  EXPECT_EQ(std::u16string(us_time.pm), u"PM");
  EXPECT_TRUE(tool::locale_time_format(u"de-DE").hours_24);
}

}  // namespace
