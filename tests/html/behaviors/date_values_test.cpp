/*
 * Tables of cases fix how the date and clock-time records read text, take the current time and
 * turn into instants. Each row fills a record with known fields, runs one operation and compares
 * the fields afterwards, so what a failed read leaves behind is part of the expected result. The
 * records carry their own zone offset in ticks, and the current time is read from a fixed wall
 * clock, which must be in place before the operation runs.
 */
#include <gtest/gtest.h>

#include "fixed_wall_clock.h"
#include "html/behaviors/date_values.h"

namespace {

using html::behavior::calendar_date;
using html::behavior::clock_time;

// One hour in ticks of 100 nanoseconds: 3600 seconds times 10,000,000. Zone offsets in the records
// use this unit, and the value needs 64 bits.
constexpr int64_t hour_ticks = 36'000'000'000;

}  // namespace

// Every parse starts from a record holding 1999-9-9, so that the fields a failed parse keeps
// show. The clock stands at 2024-06-15 12:00 UTC for "today".
TEST(CalendarDate, parse_reads_dates_months_and_keeps_what_a_failed_read_stored) {
  // The day is zeroed before anything is read, while year and month keep their old contents until
  // a number replaces them: "2024" fails with 2024, 9, 0 and "Today" with 1999, 9, 0. A complete
  // date that does not exist still stores its three numbers.
  controls_test::fixed_wall_clock clock(controls_test::utc_moment(2024, 6, 15, 12));
  struct {
    const char* text;
    bool result;
    int32_t year, month, day;
    // Validity is separate from the parse result: "2024-05" parses as a month, but its day of 0
    // makes the record invalid as a date.
    bool valid;
  } rows[] = {
      {"2024-05-17", true, 2024, 5, 17, true},
      {"2024-05", true, 2024, 5, 0, false},
      {"2024-1-5xyz", true, 2024, 1, 5, true},
      {" 2024- 1- 5", true, 2024, 1, 5, true},
      {"+2024-+1-+5", true, 2024, 1, 5, true},
      {"2024 -1-5", false, 2024, 9, 0, false},
      {"2023-02-29", false, 2023, 2, 29, false},
      {"2024-02-29", true, 2024, 2, 29, true},
      {"2024-04-31", false, 2024, 4, 31, false},
      {"2024-13-05", false, 2024, 13, 5, false},
      {"2024-0", false, 2024, 0, 0, false},
      {"2024", false, 2024, 9, 0, false},
      {"0-5-5", false, 0, 5, 5, false},
      {"29001-1-1", false, 29001, 1, 1, false},
      {"29000-12-31", true, 29000, 12, 31, true},
      {"-27000-1-1", true, -27000, 1, 1, true},
      {"-29000-1-1", false, -29000, 1, 1, false},  // before the first instant the ticks hold
      {"today", true, 2024, 6, 15, true},
      {"now", true, 2024, 6, 15, true},
      {"Today", false, 1999, 9, 0, false},
      {"", false, 1999, 9, 0, false},
      {"x2024-1-1", false, 1999, 9, 0, false},
      // Numbers beyond 32 bits fail the parse; the fields read before them stay.
      {"2147483647-1-1", false, 2147483647, 1, 1, false},
      {"2147483648-1-1", false, 1999, 9, 0, false},
      {"2024-4294967301-1", false, 2024, 9, 0, false},
      {"2024-1-99999999999999999999", false, 2024, 1, 0, false},
      {"-2147483648-1", true, -2147483648, 1, 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    calendar_date d{1999, 9, 9, 0};
    EXPECT_EQ(d.parse(r.text), r.result);
    EXPECT_EQ(d.year, r.year);
    EXPECT_EQ(d.month, r.month);
    EXPECT_EQ(d.day, r.day);
    EXPECT_EQ(d.is_valid(), r.valid);
    calendar_date wide{1999, 9, 9, 0};
    // Widening character by character is enough because the rows hold plain ASCII.
    std::u16string text(r.text, r.text + std::char_traits<char>::length(r.text));
    EXPECT_EQ(wide.parse(text.c_str()), r.result) << "the wide text reads as the narrow one";
    EXPECT_EQ(wide.year, r.year);
  }
  calendar_date none{1999, 9, 9, 0};
  // The cast selects the narrow-text reading, as a bare null has no character type. A null text
  // fails like an empty one and zeroes the day too.
  EXPECT_FALSE(none.parse(static_cast<const char*>(nullptr)));
  EXPECT_EQ(none.day, 0);
}

// Today in the record's zone, around local midnight and across a daylight-saving change of the
// machine's zone (the record's offset, not the machine's, decides).
TEST(CalendarDate, today_and_now_are_read_in_the_records_zone) {
  struct {
    const char* name;
    SYSTEMTIME utc;
    int64_t zone_offset;
    int32_t year, month, day, hour, minute;
  } rows[] = {
      {"UTC", controls_test::utc_moment(2024, 3, 10, 21, 59, 59), 0, 2024, 3, 10, 21, 59},
      {"UTC+2 just after local midnight", controls_test::utc_moment(2024, 3, 10, 22, 0, 1), 2 * hour_ticks, 2024, 3, 11, 0, 0},
      {"UTC+2 just before it", controls_test::utc_moment(2024, 3, 10, 21, 59, 59), 2 * hour_ticks, 2024, 3, 10, 23, 59},
      {"UTC-5 at New Year", controls_test::utc_moment(2025, 1, 1, 3), -5 * hour_ticks, 2024, 12, 31, 22, 0},
      {"UTC+14 on a leap day", controls_test::utc_moment(2024, 2, 28, 10, 30), 14 * hour_ticks, 2024, 2, 29, 0, 30},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The machine's zone is Berlin in every row, so using it by mistake would show: the first row
    // would read 22:59 instead of 21:59.
    controls_test::fixed_wall_clock clock(r.utc, "Europe/Berlin");
    // The offset is added to the UTC clock before the fields are taken: 03:00 on 1 January 2025 at
    // UTC-5 becomes 22:00 on 31 December 2024.
    calendar_date d{0, 0, 0, r.zone_offset};
    d.set_today();
    EXPECT_EQ(d.year, r.year);
    EXPECT_EQ(d.month, r.month);
    EXPECT_EQ(d.day, r.day);
    clock_time t{0, 0, 0, r.zone_offset};
    EXPECT_TRUE(t.parse(u"now"));
    EXPECT_EQ(t.hour, r.hour);
    EXPECT_EQ(t.minute, r.minute);
  }
  // An offset that would carry the clock past the tick count leaves the record as it was.
  controls_test::fixed_wall_clock clock(controls_test::utc_moment(2024, 3, 10));
  // Adding the largest 64-bit offset to the clock would overflow, so the sevens must survive.
  calendar_date far{7, 7, 7, INT64_MAX};
  far.set_today();
  EXPECT_EQ(far.year, 7);
}

// The offset is subtracted from local midnight, so 10 March at UTC+2 is 22:00 UTC on 9 March. Days
// outside the month roll over: 32 January becomes 1 February and day 0 of May becomes 30 April. An
// offset or year that the ticks cannot hold gives 0.
TEST(CalendarDate, to_date_time_is_local_midnight_as_utc_and_month_names_follow_the_locale) {
  struct {
    calendar_date date;
    int64_t expected;  // the instant's ticks
  } rows[] = {
      {{2024, 3, 10, 2 * hour_ticks}, tool::date_time::from_fields(2024, 3, 9, 22, 0, 0).ticks},
      {{2024, 3, 10, -5 * hour_ticks}, tool::date_time::from_fields(2024, 3, 10, 5, 0, 0).ticks},
      {{2024, 1, 32, 0}, tool::date_time::from_fields(2024, 2, 1, 0, 0, 0).ticks},
      {{2024, 5, 0, 0}, tool::date_time::from_fields(2024, 4, 30, 0, 0, 0).ticks},
      {{2024, 1, 1, INT64_MIN}, 0},
      {{30000, 1, 1, 0}, 0},
  };
  for (const auto& r : rows) {
    // The trace shows the date as one number, such as 20240310.
    SCOPED_TRACE(r.date.year * 10000 + r.date.month * 100 + r.date.day);
    tool::date_time t = r.date.to_date_time();
    EXPECT_EQ(t.ticks, r.expected);
    // The result is an instant in UTC, so the record's offset must not reappear in it.
    EXPECT_EQ(t.offset, 0);
  }
  struct {
    const char16_t* locale;
    int32_t month;
    const char16_t* name;
  } names[] = {{u"en-US", 5, u"May"}, {u"de-DE", 3, u"März"}, {u"fr-FR", 8, u"août"}, {u"en-GB", 12, u"December"}};
  for (const auto& n : names) {
    calendar_date d{2024, n.month, 17, 0};
    EXPECT_EQ(d.month_name(tool::wchars(n.locale)), tool::ustring(n.name));
  }
  // A year beyond the supported range gives no month name, although the month itself is valid.
  EXPECT_TRUE((calendar_date{40000, 1, 1, 0}.month_name(u"en-US").is_empty()));
}

// The clock stands at 2024-06-15 08:09:10 UTC; the records read in UTC+1.
TEST(ClockTime, parse_reads_hours_minutes_and_seconds_without_a_range_test) {
  // A failed parse puts the current time in the record, unlike a date's, which keeps its fields:
  // "12:99999999999" gives 9:09:10 and loses the 12 already read. A space before the colon fails,
  // one after it does not.
  controls_test::fixed_wall_clock clock(controls_test::utc_moment(2024, 6, 15, 8, 9, 10));
  struct {
    const char16_t* text;
    bool result;
    int32_t hour, minute, second;
  } rows[] = {
      {u"12:30", true, 12, 30, 0},
      {u"7:5", true, 7, 5, 0},
      {u"7:5:9", true, 7, 5, 9},
      {u" 23 : 59", false, 9, 9, 10},
      {u" 23: 59: 58 pm", true, 23, 59, 58},
      {u"25:99", true, 25, 99, 0},
      {u"-1:-1:-1", true, -1, -1, -1},
      {u"2147483647:0", true, 2147483647, 0, 0},
      {u"12", false, 9, 9, 10},
      {u"", false, 9, 9, 10},
      {u"now", true, 9, 9, 10},
      {u"Now", false, 9, 9, 10},
      {u"2147483648:0", false, 9, 9, 10},
      {u"12:99999999999", false, 9, 9, 10},
      {u"12:30:4294967296", false, 9, 9, 10},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text)));
    // The start values 1, 2, 3 match no expected result, so leftovers would show; "12:30" must set
    // the seconds to 0.
    clock_time t{1, 2, 3, hour_ticks};
    EXPECT_EQ(t.parse(r.text), r.result);
    EXPECT_EQ(t.hour, r.hour);
    EXPECT_EQ(t.minute, r.minute);
    EXPECT_EQ(t.second, r.second);
  }
  clock_time none{1, 2, 3, 0};
  EXPECT_FALSE(none.parse(nullptr));
  // A null text also falls back to the clock; with no offset the hour is 8 instead of the 9 seen
  // above.
  EXPECT_EQ(none.hour, 8);
}
