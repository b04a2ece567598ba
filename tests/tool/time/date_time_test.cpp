/*
 * Checks the calendar arithmetic behind a date held as a count of 100-nanosecond ticks since 1
 * January 1601. Conversions to parts and back are tested on known days, on a walk through 2,800
 * years and at the limits of the tick count. The remaining tests cover parts outside their usual
 * range, which are carried, clamped or refused, and the setters that change one part of an
 * existing date.
 */
#include "tool/time/date_time.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using tool::date_time;

// Stores the values without a range check, so that tests can pass a day 32 or a minute -1.
date_time::parts make_parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  date_time::parts p;
  p.year = y;
  p.month = mo;
  p.day = d;
  p.hour = h;
  p.minute = mi;
  p.second = s;
  p.millisecond = ms;
  return p;
}

TEST(DateTime, epoch_and_known_days) {
  EXPECT_EQ(date_time::from_fields(1601, 1, 1, 0, 0, 0).ticks, 0);
  EXPECT_EQ(date_time::from_fields(1601, 1, 2, 0, 0, 0).ticks, tool::ticks_per_day);
  // The Unix epoch as a FILETIME.
  EXPECT_EQ(date_time::from_fields(1970, 1, 1, 0, 0, 0).ticks, 116'444'736'000'000'000LL);
  EXPECT_EQ(date_time::from_fields(2024, 1, 1, 0, 0, 0).to_parts().day_of_week, 0) << "a Monday";
  EXPECT_EQ(date_time::from_fields(2024, 3, 10, 0, 0, 0).to_parts().day_of_week, 6) << "a Sunday";
}

TEST(DateTime, leap_years_and_month_lengths) {
  struct {
    int year;
    // Zero and negative years follow the same rule: divisible by 4, but a century must be
    // divisible by 400. So 0 and -4 are leap years while 1900 and -1 are not.
    bool leap;
  } years[] = {{2000, true}, {2024, true}, {1900, false}, {2023, false}, {1600, true}, {0, true}, {-4, true}, {-1, false}};
  for (auto& c : years) EXPECT_EQ(tool::is_leap_year(c.year), c.leap) << c.year;
  EXPECT_EQ(tool::days_in_month(2024, 2), 29);
  EXPECT_EQ(tool::days_in_month(2023, 2), 28);
  EXPECT_EQ(tool::days_in_month(2023, 4), 30);
  EXPECT_EQ(tool::days_in_month(2023, 12), 31);
  // A month outside 1 to 12 has no days; it is neither clamped nor carried.
  EXPECT_EQ(tool::days_in_month(2023, 0), 0);
  EXPECT_EQ(tool::days_in_month(2023, 13), 0);
}

// Every day over several 400-year cycles, either side of 1601, converts to parts and back.
TEST(DateTime, parts_round_trip_day_by_day) {
  date_time start = date_time::from_fields(-801, 1, 1, 0, 0, 0);
  date_time::parts prev = start.to_parts();
  ASSERT_EQ(prev.year, -801);
  // A 400-year cycle has 400 * 365 + 97 = 146,097 days. Seven of them lead from the start of -801
  // to the end of 1998, so the walk crosses 1601, where the ticks change sign.
  for (int64_t i = 1; i < 146'097 * 7; ++i) {
    // Noon lies half a day from either midnight, so a day number rounded the wrong way for
    // negative ticks would show up in the date or the hour.
    date_time t{start.ticks + i * tool::ticks_per_day + 12 * 3'600 * tool::ticks_per_second};
    date_time::parts p = t.to_parts();
    // Exactly one step from the previous day is accepted: the next day of the same month, or day 1
    // after the month's last day. After December that must be January of the following year.
    bool next_day = p.day == prev.day + 1 && p.month == prev.month && p.year == prev.year;
    bool next_month = p.day == 1 && prev.day == tool::days_in_month(prev.year, prev.month) &&
                      (p.month == prev.month + 1 ? p.year == prev.year : p.month == 1 && p.year == prev.year + 1);
    ASSERT_TRUE(next_day || next_month) << "after " << prev.year << "-" << prev.month << "-" << prev.day;
    ASSERT_EQ(p.day_of_week, (prev.day_of_week + 1) % 7);
    // Counted from 0, so it starts again at 0 on 1 January.
    ASSERT_EQ(p.day_of_year, next_month && p.month == 1 ? 0 : prev.day_of_year + 1);
    ASSERT_EQ(p.hour, 12);
    date_time back;
    ASSERT_TRUE(date_time::from_parts(p, back));
    ASSERT_EQ(back.ticks, t.ticks);
    prev = p;
  }
}

TEST(DateTime, time_of_day_and_fractions) {
  date_time::parts p = make_parts(2024, 3, 5, 10, 20, 30, 250);
  p.microsecond = 125;
  // A tick is 100 nanoseconds, so 749 becomes 7 ticks.
  p.nanosecond = 749;  // rounds to 700
  date_time t;
  ASSERT_TRUE(date_time::from_parts(p, t));
  date_time::parts q = t.to_parts();
  EXPECT_EQ(q.hour, 10);
  EXPECT_EQ(q.minute, 20);
  EXPECT_EQ(q.second, 30);
  EXPECT_EQ(q.millisecond, 250);
  EXPECT_EQ(q.microsecond, 125);
  EXPECT_EQ(q.nanosecond, 700);
  // Counted from 0: 31 days of January, 29 of February and the 4 days of March before the 5th.
  EXPECT_EQ(q.day_of_year, 31 + 29 + 4);

  // Before 1601 the time of day still counts forwards from midnight.
  date_time early = date_time::from_fields(1500, 6, 1, 23, 59, 59);
  // Integer division in C++ rounds towards zero, so a plain remainder of negative ticks would give
  // a negative time of day.
  ASSERT_LT(early.ticks, 0);
  q = early.to_parts();
  EXPECT_EQ(q.year, 1500);
  EXPECT_EQ(q.hour, 23);
  EXPECT_EQ(q.second, 59);
}

TEST(DateTime, lower_parts_carry) {
  struct {
    const char* name;
    date_time::parts in;
    // Values too large or too small move into the next higher part: second 75 is one minute and 15
    // seconds, and minute -1 reaches back to 23:59 of the day before. The month is the exception
    // here, as 0 is raised to January.
    date_time expect;
  } cases[] = {
      {"second 75", make_parts(2024, 3, 5, 10, 20, 75), date_time::from_fields(2024, 3, 5, 10, 21, 15)},
      {"day 32", make_parts(2024, 1, 32), date_time::from_fields(2024, 2, 1, 0, 0, 0)},
      {"hour 24", make_parts(2023, 12, 31, 24), date_time::from_fields(2024, 1, 1, 0, 0, 0)},
      {"millisecond 2000", make_parts(2024, 3, 5, 0, 0, 0, 2000), date_time::from_fields(2024, 3, 5, 0, 0, 2)},
      {"minute -1", make_parts(2024, 3, 5, 0, -1), date_time::from_fields(2024, 3, 4, 23, 59, 0)},
      {"month 0 clamps", make_parts(2024, 0, 5), date_time::from_fields(2024, 1, 5, 0, 0, 0)},
  };
  for (auto& c : cases) {
    date_time t;
    ASSERT_TRUE(date_time::from_parts(c.in, t)) << c.name;
    EXPECT_EQ(t.ticks, c.expect.ticks) << c.name;
  }
}

TEST(DateTime, out_of_range_is_refused_and_nothing_written) {
  // Recognisable values that must survive the refused calls below.
  date_time t{42, 7};
  EXPECT_FALSE(date_time::from_parts(make_parts(29'001, 1, 1), t));
  EXPECT_FALSE(date_time::from_parts(make_parts(-29'001, 1, 1), t));
  // INT_MAX days alone come to about 1.9e21 ticks, while an int64_t ends near 9.2e18.
  EXPECT_FALSE(date_time::from_parts(make_parts(2024, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX), t))
      << "parts that do not fit the tick count";
  EXPECT_EQ(t.ticks, 42);
  EXPECT_EQ(t.offset, 7);
  EXPECT_TRUE(date_time::from_parts(make_parts(29'000, 12, 31, 23, 59, 59), t));
  // An int64_t of ticks covers some 29,227 years either side of 1601, which goes back to about
  // year -27,600. So -29,000 is refused although 29,000 is accepted, and -27,000 still fits.
  EXPECT_FALSE(date_time::from_parts(make_parts(-29'000, 1, 1), t)) << "before the first tick";
  EXPECT_TRUE(date_time::from_parts(make_parts(-27'000, 1, 1), t));
  EXPECT_EQ(t.to_parts().year, -27'000);

  // The extremes of the tick count still give parts.
  for (int64_t ticks : {INT64_MIN, INT64_MAX}) {
    // Going from INT64_MIN down to the midnight before it would leave the int64_t range, so the
    // split into day and time has to avoid that step.
    date_time::parts p = date_time{ticks}.to_parts();
    EXPECT_GE(p.month, 1);
    EXPECT_LE(p.month, 12);
    EXPECT_GE(p.hour, 0);
  }
}

TEST(DateTime, setting_one_part) {
  struct {
    const char* name;
    // A pointer to the setter lets one table drive all six of them.
    bool (date_time::*set)(int);
    int value;
    // Starting from 31 January 2024, set_month carries whole years where from_parts clamps: 13 is
    // January 2025, 0 is December 2023 and -1 is November 2023. The day is kept and may run over,
    // so 31 February becomes 2 March in a leap year. The expected 31 November carries in the same
    // way, to 1 December.
    date_time expect;
  } cases[] = {
      {"month 13", &date_time::set_month, 13, date_time::from_fields(2025, 1, 31, 10, 20, 30)},
      {"month 0", &date_time::set_month, 0, date_time::from_fields(2023, 12, 31, 10, 20, 30)},
      {"month 12", &date_time::set_month, 12, date_time::from_fields(2024, 12, 31, 10, 20, 30)},
      {"month 25", &date_time::set_month, 25, date_time::from_fields(2026, 1, 31, 10, 20, 30)},
      {"month -1", &date_time::set_month, -1, date_time::from_fields(2023, 11, 31, 10, 20, 30)},
      {"month 2 carries the day", &date_time::set_month, 2, date_time::from_fields(2024, 3, 2, 10, 20, 30)},
      {"day 32", &date_time::set_day, 32, date_time::from_fields(2024, 2, 1, 10, 20, 30)},
      {"second 75", &date_time::set_second, 75, date_time::from_fields(2024, 1, 31, 10, 21, 15)},
      {"minute 5", &date_time::set_minute, 5, date_time::from_fields(2024, 1, 31, 10, 5, 30)},
      {"hour 25", &date_time::set_hour, 25, date_time::from_fields(2024, 2, 1, 1, 20, 30)},
      {"year 2023", &date_time::set_year, 2023, date_time::from_fields(2023, 1, 31, 10, 20, 30)},
  };
  for (auto& c : cases) {
    date_time t = date_time::from_fields(2024, 1, 31, 10, 20, 30);
    // A value other than the default, so that a setter which rebuilt the whole object would be
    // noticed.
    t.offset = 3;
    EXPECT_TRUE((t.*c.set)(c.value)) << c.name;
    EXPECT_EQ(t.ticks, c.expect.ticks) << c.name;
    EXPECT_EQ(t.offset, 3) << c.name << ": the offset is kept";
  }
  date_time t = date_time::from_fields(2024, 1, 31, 10, 20, 30);
  date_time before = t;
  // Beyond the last accepted year, 29,000. INT_MAX months, about 179 million years, is refused as
  // well, and neither call may change the ticks.
  EXPECT_FALSE(t.set_year(40'000));
  EXPECT_FALSE(t.set_month(INT_MAX));
  EXPECT_EQ(t.ticks, before.ticks);
}

}  // namespace
