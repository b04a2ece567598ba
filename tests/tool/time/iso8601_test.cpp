/*
 * Checks reading and writing of ISO 8601 text, time zone text and the current time. Parsing turns
 * text with an offset into UTC and reports in a set of flags which parts it found; writing takes
 * the same flags to choose what to put out. Tests that depend on local time set the process's time
 * zone for their own duration.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "tool/time/date_time.h"
#include "tool/text/string.h"

namespace {

using tool::date_time;

// Central European time: summer time from the last Sunday of March to the last Sunday of
// October.
constexpr const char* berlin = "Europe/Berlin";

// Sets the TZ variable for a scope and then restores it. TZ belongs to the whole process, so a
// value left behind would change the local time seen by later tests.
class scoped_tz {
public:
  explicit scoped_tz(const char* tz) {
    // Copied before setenv runs, because that call may invalidate the pointer from getenv.
    if (const char* old = getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again.
    tzset();
  }
  ~scoped_tz() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::string old_;
  // Tells a TZ that was unset from one that was set to empty text, so that the destructor can
  // restore either state.
  bool had_ = false;
};

// Copies the characters into a std::string before the temporary from to_iso is gone.
std::string iso(const date_time& t, unsigned flags) { return t.to_iso(flags).c_str(); }

TEST(Iso8601, parses_the_forms) {
  struct {
    const char* text;
    // Bits for the parts found: 1 for a date, 2 for a time, 4 for seconds and 0x10 for a zone, Z
    // or an offset. A full text with a zone gives 0x17.
    unsigned flags;
    // In UTC, so the offset is subtracted: 10:20:30+02:00 is 08:20:30, and midnight at -01:30 is
    // 01:30. Second 60 is accepted and carries, here into the next year.
    date_time expect;
    // Kept apart because from_fields takes whole seconds. Digits are read as a decimal fraction,
    // so .1 is 100, and those after the third are dropped: .98765 is 987.
    int milliseconds;
  } cases[] = {
      {"2024-03-05T10:20:30.250+02:00", 0x17, date_time::from_fields(2024, 3, 5, 8, 20, 30), 250},
      {"2024-03-05", 1, date_time::from_fields(2024, 3, 5, 0, 0, 0), 0},
      {"2024-03-05t10:20", 3, date_time::from_fields(2024, 3, 5, 10, 20, 0), 0},
      {"2024-03-05 10:20:30Z", 0x17, date_time::from_fields(2024, 3, 5, 10, 20, 30), 0},
      {"2024-03-05Z", 0x11, date_time::from_fields(2024, 3, 5, 0, 0, 0), 0},
      {"2024-03-05-01:30", 0x11, date_time::from_fields(2024, 3, 5, 1, 30, 0), 0},
      {"2024-3-5T 9: 5", 3, date_time::from_fields(2024, 3, 5, 9, 5, 0), 0},
      {"10:20", 2, date_time::from_fields(0, 0, 0, 10, 20, 0), 0},
      {"10:20:30z", 0x16, date_time::from_fields(0, 0, 0, 10, 20, 30), 0},
      {"10:20:30.123", 6, date_time::from_fields(0, 0, 0, 10, 20, 30), 123},
      {"10:20:30.1", 6, date_time::from_fields(0, 0, 0, 10, 20, 30), 100},
      {"10:20:30.98765", 6, date_time::from_fields(0, 0, 0, 10, 20, 30), 987},
      {"2024-12-31T23:59:60", 7, date_time::from_fields(2025, 1, 1, 0, 0, 0), 0},
      {"2024-02-29", 1, date_time::from_fields(2024, 2, 29, 0, 0, 0), 0},
  };
  for (auto& c : cases) {
    // No valid combination of flags, so the check shows that the parser wrote its result.
    unsigned flags = 99;
    date_time t = date_time::parse_iso(c.text, flags);
    EXPECT_EQ(flags, c.flags) << c.text;
    EXPECT_EQ(t.ticks, c.expect.ticks + c.milliseconds * 10'000LL) << c.text;
    EXPECT_EQ(t.offset, 0) << c.text;
  }
}

TEST(Iso8601, refuses_malformed_and_out_of_range_text) {
  // Text is refused as a whole: trailing characters, a missing part or a value out of range gives
  // flags 0 and ticks 0. Second 61 fails where 60 is accepted, and an offset needs its colon and
  // two-digit minutes. The long runs of digits must fail without overflowing.
  const char* bad[] = {
      "", "2024", "2024-03", "2024-03-05x", "2024-03-05T", "2024-03-05 ", "2024-03-05T10", "2024-03-05T10:",
      "10:20:", "10:20:30.", "10:20x", "10:20+02", "10:20+0200", "10:20+02:00x", "2024-03-05T10:20:30Z+",
      "2024-03-999999999", "2024-13-01", "2024-00-01", "2023-02-29", "2024-03-00", "24:00", "10:60", "10:20:61",
      "10:20+24:00", "10:20+02:60", "2024-03-05T25:00", "99999-01-01", "1234567890-01-01", "-2024-01-01",
      "10:20:+5", "10:20:3e1", "T10:20"};
  for (const char* text : bad) {
    unsigned flags = 99;
    date_time t = date_time::parse_iso(text, flags);
    EXPECT_EQ(flags, 0u) << text;
    EXPECT_EQ(t.ticks, 0) << text;
  }
}

TEST(Iso8601, wide_text_is_trimmed) {
  unsigned flags;
  date_time t = date_time::parse_iso_w(u" \t2024-03-05T10:20\u00A0\n", flags);
  EXPECT_EQ(flags, 3u);
  EXPECT_EQ(t.ticks, date_time::from_fields(2024, 3, 5, 10, 20, 0).ticks);
  // The last character is an Arabic-Indic digit five, which Unicode classes as a digit but this
  // format does not allow.
  date_time::parse_iso_w(u"2024-03-0\u0665", flags);
  EXPECT_EQ(flags, 0u) << "non-ASCII digits are not numbers";
}

TEST(Iso8601, writes_the_forms) {
  date_time t = date_time::from_fields(2024, 3, 5, 10, 20, 30);
  // A fraction of a second that none of the expected texts contains, since the writer leaves it
  // out.
  t.ticks += 250 * 10'000;
  struct {
    // The seconds bit has an effect just together with the time bit: 4 alone writes the date, as
    // does 0.
    unsigned flags;
    const char* expect;
  } cases[] = {{1, "2024-03-05"}, {2, "10:20"}, {3, "2024-03-05T10:20"}, {6, "10:20:30"}, {7, "2024-03-05T10:20:30"},
               {0, "2024-03-05"}, {4, "2024-03-05"}};
  for (auto& c : cases) EXPECT_EQ(iso(t, c.flags), c.expect) << c.flags;
}

TEST(Iso8601, offset_in_force_at_the_moment) {
  scoped_tz tz(berlin);
  date_time winter = date_time::from_fields(2024, 1, 15, 12, 0, 0);
  date_time summer = date_time::from_fields(2024, 7, 15, 12, 0, 0);
  // The zone bit makes the writer convert to local time: 12:00 UTC becomes 13:00 in winter and
  // 14:00 in summer, followed by the offset used.
  EXPECT_EQ(iso(winter, 0x17), "2024-01-15T13:00:00+01:00");
  EXPECT_EQ(iso(summer, 0x17), "2024-07-15T14:00:00+02:00");
  EXPECT_EQ(iso(summer, 0x13), "2024-07-15T14:00+02:00");

  // Around the change on 31 March 2024 at 01:00 UTC.
  EXPECT_EQ(iso(date_time::from_fields(2024, 3, 31, 0, 59, 0), 0x17), "2024-03-31T01:59:00+01:00");
  // One minute after the line above, local time jumps from 01:59 to 03:00.
  EXPECT_EQ(iso(date_time::from_fields(2024, 3, 31, 1, 0, 0), 0x17), "2024-03-31T03:00:00+02:00");

  date_time local = summer;
  local.to_local();
  EXPECT_EQ(local.offset, 120 * tool::ticks_per_minute);
  // The ticks themselves move to local time, and the offset records by how much, so that UTC can
  // be recovered.
  EXPECT_EQ(local.ticks, summer.ticks + local.offset);
  // Adding the offset a second time would turn 14:00 into 16:00.
  local.to_local();  // already local: stays
  EXPECT_EQ(local.ticks, summer.ticks + local.offset);

  // Written with its offset and read back, the moment is the same.
  for (const date_time& t : {winter, summer}) {
    unsigned flags;
    date_time back = date_time::parse_iso(t.to_iso(0x17), flags);
    EXPECT_EQ(back.ticks, t.ticks);
    EXPECT_EQ(flags, 0x17u);
  }
}

TEST(Iso8601, time_zone_text) {
  // With the local zone at UTC, "local" gives 0 in the table.
  scoped_tz tz("UTC0");
  struct {
    const char* text;
    // A missing sign means plus, so "03:15" is 195. Text that cannot be read gives 0, which a
    // caller cannot tell from UTC.
    int64_t minutes;
  } cases[] = {{"utc", 0},        {"UTC", 0},   {"Utc", 0},      {"+02:00", 120},  {"-05:30", -330},
               {"03:15", 195},    {"local", 0}, {"+02", 0},      {"+02:00x", 0},   {"", 0},
               {"+99999999:00", 0}, {"+02:75", 0}, {"garbage", 0}};
  for (auto& c : cases) EXPECT_EQ(tool::parse_time_zone(c.text), c.minutes * tool::ticks_per_minute) << c.text;
  // Declared after tz and so destroyed first: it puts UTC0 back, and then tz restores the value
  // from before the test.
  scoped_tz tokyo("Asia/Tokyo");
  EXPECT_EQ(tool::parse_time_zone("local"), 540 * tool::ticks_per_minute);
  EXPECT_EQ(date_time::local_offset(), 540 * tool::ticks_per_minute);
}

TEST(Iso8601, now_is_utc) {
  date_time now = date_time::now_utc();
  EXPECT_EQ(now.offset, 0);
  EXPECT_GE(now.to_parts().year, 2024);
  // The C clock counts whole seconds from 1970, so it is scaled to ticks and moved to the 1601
  // epoch. The tolerance of 5e7 ticks is 5 seconds, which covers the lost fraction and the time
  // between the two readings.
  EXPECT_NEAR(double(now.ticks), double(date_time::from_fields(1970, 1, 1, 0, 0, 0).ticks + int64_t(time(nullptr)) * 10'000'000),
              5e7);
}

}  // namespace
