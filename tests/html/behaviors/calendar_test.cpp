#include <gtest/gtest.h>

#include "calendar_page.h"
#include "html/behaviors/calendar_ctl.h"
#include "html/behaviors/calendar_markup.h"
#include "html/behaviors/control_keys.h"

namespace {

using controls_test::calendar_page;
using controls_test::utc_moment;
namespace keys = html::behavior::keys;

}  // namespace

// The day grid: six weeks from the week holding the 1st, the weekday row from the first day of
// the week ("firstdayofweek" 1 to 7, else the locale's), weekends, today and the past marked.
TEST(CalendarMarkup, day_grid_follows_the_first_day_of_the_week_and_marks_today) {
  struct {
    const char* attributes;
    const char* first_cell;
    const char* first_weekday;
  } rows[] = {
      {"value=2021-02-10 firstdayofweek=1 lang=en-US", "2021-02-01 day past", "Mon"},
      {"value=2021-02-10 firstdayofweek=7 lang=en-US", "2021-01-31 day off past other-month", "Sun"},
      {"value=2021-02-10 firstdayofweek=' 3 ' lang=en-US", "2021-01-27 day past other-month", "Wed"},
      {"value=2021-02-10 firstdayofweek=0 lang=en-US", "2021-01-31 day off past other-month", "Sun"},
      {"value=2021-02-10 firstdayofweek=8 lang=en-US", "2021-01-31 day off past other-month", "Sun"},
      {"value=2021-02-10 firstdayofweek=3x lang=en-US", "2021-01-31 day off past other-month", "Sun"},
      {"value=2021-02-10 lang=de-DE", "2021-02-01 day past", "Mo"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.attributes);
    calendar_page c(r.attributes, utc_moment(2021, 2, 10, 12));
    std::vector<std::string> cells = c.cells();
    ASSERT_EQ(cells.size(), 42u);
    EXPECT_EQ(cells[0], r.first_cell);
    EXPECT_EQ(calendar_page::text_of(c.find(u"th.weekday")), r.first_weekday);
    EXPECT_EQ(c.current(), "2021-02-10");
  }
  calendar_page c("value=2021-02-10 firstdayofweek=1 lang=en-US", utc_moment(2021, 2, 10, 12));
  std::vector<std::string> cells = c.cells();
  EXPECT_EQ(cells[5], "2021-02-06 day off past");
  EXPECT_EQ(cells[9], "2021-02-10 day today");
  EXPECT_EQ(cells[10], "2021-02-11 day");
  EXPECT_EQ(cells[27], "2021-02-28 day off");
  EXPECT_EQ(cells[28], "2021-03-01 day other-month") << "February 2021 fills four rows, March the last two";
  EXPECT_EQ(cells[41], "2021-03-14 day off other-month");
  EXPECT_EQ(c.header(), "February 2021");
  EXPECT_EQ(calendar_page::attr(c.find(u"caption > .month"), html::attribute_id_of_cstr("month")), "2");
  EXPECT_EQ(calendar_page::text_of(c.find(u"footer > .today")), "2/10/2021");
  EXPECT_TRUE(c.find(u"caption > :first-child")->has_class(u"prev"));
  calendar_page rtl("value=2021-02-10 dir=rtl lang=he-IL", utc_moment(2021, 2, 10, 12));
  EXPECT_TRUE(rtl.find(u"caption > :first-child")->has_class(u"next")) << "right to left starts with the next arrow";
}

// The coarser grids of 17 May 2024 with the clock in June 2024: their headers, their first and
// last cells and the cell marked as the present.
TEST(CalendarMarkup, month_year_and_century_grids) {
  struct {
    const char* mode;
    const char* header;
    const char* first;
    const char* last;
    int today_index;
    const char* today;
  } rows[] = {
      {"months", "2024", "2024-01-01 month", "2024-12-01 month", 5, "2024-06-01 month today"},
      {"years", "2019-2030", "2019-05-17 year other-year", "2030-05-17 year other-year", 5, "2024-05-17 year today"},
      {"century", "1990-2100", "1994-05-17 decade other-decade", "2104-05-17 decade other-decade", 3,
       "2024-05-17 decade today"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mode);
    calendar_page c(std::string("value=2024-05-17 lang=en-US mode=") + r.mode, utc_moment(2024, 6, 15));
    std::vector<std::string> cells = c.cells();
    ASSERT_EQ(cells.size(), 12u);
    EXPECT_EQ(c.header(), r.header);
    EXPECT_EQ(cells[0], r.first);
    EXPECT_EQ(cells[11], r.last);
    EXPECT_EQ(cells[size_t(r.today_index)], r.today);
  }
  calendar_page months("value=2024-05-17 lang=en-US mode=months", utc_moment(2024, 6, 15));
  EXPECT_EQ(calendar_page::text_of(months.find(u"td")), "Jan");
  calendar_page century("value=2024-05-17 lang=en-US mode=century", utc_moment(2024, 6, 15));
  EXPECT_EQ(calendar_page::text_of(century.find(u"td.today")), "2020-2029");
  calendar_page leap("value=2024-02-29 lang=en-US mode=years", utc_moment(2024, 6, 15));
  EXPECT_EQ(leap.cells()[4], "2023-03-01 year") << "a day a cell's year lacks carries into the next month";
}

// Keys move the current cell, page the grid and zoom in; each move is one "change" with the
// keyboard's reason, and the grid follows the date across months and years.
TEST(CalendarNavigation, keys_move_page_and_zoom) {
  struct key_press {
    int code;
    uint32_t modifiers = 0;
  };
  struct {
    const char* name;
    const char* attributes;
    std::vector<key_press> presses;
    const char* current;
    const char* header;
    const char* log;
  } rows[] = {
      {"right and left", "value=2024-05-17", {{keys::right}, {keys::right}, {keys::left}}, "2024-05-18", "May 2024",
       "c:change(1) c:change(1) c:change(1)"},
      {"down a week", "value=2024-05-17", {{keys::down}}, "2024-05-24", "May 2024", "c:change(1)"},
      {"up into April", "value=2024-05-03", {{keys::up}}, "2024-04-26", "April 2024", "c:change(1)"},
      {"right past the year", "value=2024-12-31", {{keys::right}}, "2025-01-01", "January 2025", "c:change(1)"},
      {"home and end", "value=2024-05-17", {{keys::home}}, "2024-05-01", "May 2024", "c:change(1)"},
      {"end", "value=2024-02-10", {{keys::end}}, "2024-02-29", "February 2024", "c:change(1)"},
      // Paging keeps the day: 31 February is no cell, and Right then moves from 2 March.
      {"page down from the 31st", "value=2024-01-31", {{keys::page_down}}, "(none)", "February 2024", ""},
      {"then right", "value=2024-01-31", {{keys::page_down}, {keys::right}}, "2024-03-03", "March 2024", "c:change(1)"},
      {"page up with shift", "value=2024-05-17", {{keys::page_up, keys::shift}}, "2023-05-17", "May 2023", "c:change(1)"},
      {"enter in the day view is left alone", "value=2024-05-17", {{keys::enter}}, "2024-05-17", "May 2024", ""},
      {"up in the months view", "value=2024-02-15 mode=months", {{keys::up}}, "2023-10-01", "2023", "c:change(1)"},
      {"enter in the months view", "value=2024-02-15 mode=months", {{keys::right}, {keys::enter}}, "2024-03-15",
       "March 2024", "c:change(1)"},
      {"right off the years grid", "value=2024-05-17 mode=years",
       {{keys::right}, {keys::right}, {keys::right}, {keys::right}, {keys::right}, {keys::right}, {keys::right}},
       "2031-05-17", "2029-2040", "c:change(1) c:change(1) c:change(1) c:change(1) c:change(1) c:change(1) c:change(1)"},
      {"down in the century view", "value=2024-05-17 mode=century", {{keys::down}}, "2064-05-17", "1990-2100",
       "c:change(1)"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    calendar_page c(std::string(r.attributes) + " lang=en-US", utc_moment(2024, 6, 15));
    c.focus();
    for (const key_press& k : r.presses) c.page.key(k.code, k.modifiers);
    EXPECT_EQ(c.current(), r.current);
    EXPECT_EQ(c.header(), r.header);
    EXPECT_EQ(c.page.take(), r.log);
  }
}

// Clicks: a day reports a change with the click's reason; a coarser cell zooms in without one;
// the caption's buttons zoom out (the year button by two), the arrows page, the footer goes to
// today; the wheel moves by rows over the grid and pages over the caption.
TEST(CalendarNavigation, clicks_and_the_wheel) {
  calendar_page c("value=2024-05-17 lang=en-US", utc_moment(2024, 6, 15));
  html::behavior::calendar_ctl* control = controls_test::control_of<html::behavior::calendar_ctl>(c.cal());
  ASSERT_TRUE(control);
  c.click_on(c.find(u"td[value='2024-05-09']"));
  EXPECT_EQ(c.current(), "2024-05-09");
  EXPECT_EQ(c.page.take(), "c:change(0)");
  c.click_on(c.find(u"caption > .next"));
  EXPECT_EQ(c.header(), "June 2024");
  EXPECT_EQ(c.current(), "2024-06-09");
  EXPECT_EQ(calendar_page::attr(c.find(u"td.today"), html::attribute::id_value), "2024-06-15")
      << "the grid rewritten in place marks the real today, not the date shown";
  EXPECT_EQ(calendar_page::attr(c.find(u"td[value='2024-06-14']"), html::attribute::id_class), "day past");
  EXPECT_EQ(c.page.take(), "c:change(2)");
  c.click_on(c.find(u"caption > .year"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "years");
  EXPECT_EQ(c.header(), "2019-2030");
  c.click_on(c.find(u"td[value='2027-06-09']"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "months");
  EXPECT_EQ(c.page.take(), "") << "zooming in reports no change";
  c.click_on(c.find(u"td[value='2027-02-01']"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "days");
  EXPECT_EQ(c.header(), "February 2027");
  c.click_on(c.find(u"caption > .month"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "months");
  c.click_on(c.find(u"caption > .year"));
  c.click_on(c.find(u"caption > .decade"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "century");
  c.click_on(c.find(u"caption > .century"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "century") << "nothing is coarser than the century";
  c.click_on(c.find(u"footer > .today"));
  EXPECT_EQ(c.current(), "2024-06-15");

  calendar_page w("value=2024-05-17 lang=en-US", utc_moment(2024, 6, 15));
  w.wheel_on(w.find(u"td[value='2024-05-17']"), -1);
  EXPECT_EQ(w.current(), "2024-05-24") << "a notch towards the user moves a week on";
  w.wheel_on(w.find(u"caption > .month"), 1);
  EXPECT_EQ(w.header(), "June 2024");
  w.wheel_on(w.find(u"caption > .year"), -1);
  EXPECT_EQ(w.header(), "June 2023");
  EXPECT_EQ(w.page.take(), "c:change(2) c:change(2) c:change(2)");
}

// Values: a date value is read in the calendar's zone, a string as a date text (today when it is
// none); text that is no date changes nothing; script steps and the mode by name.
TEST(CalendarValues, set_and_read_values_steps_and_mode) {
  calendar_page c("value=2024-05 timezone=+02:00 lang=en-US", utc_moment(2024, 6, 15, 23));
  EXPECT_EQ(c.current(), "2024-06-16") << "a month alone falls back to today in the calendar's zone";
  html::element* e = c.cal();
  html::behavior::calendar_ctl* control = controls_test::control_of<html::behavior::calendar_ctl>(e);
  ASSERT_TRUE(control);
  struct {
    tool::value value;
    const char* current;
  } values[] = {
      {tool::value::make_date(tool::date_time::from_fields(2024, 3, 9, 22, 30, 0).ticks, 0), "2024-03-10"},
      {tool::value::make_string(u"2023-11-02"), "2023-11-02"},
      {tool::value::make_string(u"not a date"), "2024-06-16"},
      {tool::value::make_int(5), "2024-06-16"},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.current);
    EXPECT_TRUE(c.page.v()->set_element_value(e, v.value));
    c.page.settle();
    EXPECT_EQ(c.current(), v.current);
  }
  EXPECT_FALSE(control->set_text(c.page.v(), e, u"2024-02-30"));
  EXPECT_EQ(c.current(), "2024-06-16");
  EXPECT_TRUE(control->set_text(c.page.v(), e, u"2024-02-29"));
  tool::value out = c.page.value(u"c");
  EXPECT_EQ(out.type(), tool::value::t_date);
  EXPECT_EQ(out.units(), 0x11u);
  EXPECT_EQ(out.get_int(), tool::date_time::from_fields(2024, 2, 28, 22, 0, 0).ticks) << "local midnight as UTC";
  EXPECT_EQ(c.page.take(), "") << "values set by script raise nothing";

  EXPECT_TRUE(control->step_cells(-3));
  EXPECT_EQ(c.current(), "2024-02-26");
  EXPECT_EQ(c.page.take(), "c:change(2)");
  EXPECT_TRUE(control->set_mode_by_name(u"years"));
  EXPECT_EQ(c.header(), "2019-2030");
  EXPECT_FALSE(control->set_mode_by_name(u"decades"));
  EXPECT_EQ(test_support::ascii(control->mode_name()), "days");
}

// A value attribute that is no date opens the calendar on today, not on a month or day the
// calendar would carry it to (month 13 read as December, 30 February as 1 March, a day at the
// 32-bit limit that the next step would overflow).
TEST(CalendarValues, a_value_attribute_that_is_no_date_opens_on_today) {
  for (const char* value : {"2026-13-01", "2024-02-30", "2024-00-05", "2024-1-99999999999", "2024-01-2147483647"}) {
    SCOPED_TRACE(value);
    calendar_page c(std::string("value=") + value + " lang=en-US", utc_moment(2024, 6, 15, 12));
    EXPECT_EQ(c.current(), "2024-06-15");
    EXPECT_EQ(c.header(), "June 2024");
    EXPECT_EQ(c.page.value(u"c").get_int(), tool::date_time::from_fields(2024, 6, 15, 0, 0, 0).ticks);
    c.focus();
    c.page.key(keys::right, 0);
    EXPECT_EQ(c.current(), "2024-06-16");
  }
}

// "today" at fixed instants: across local midnight of the calendar's zone, and across the
// machine's daylight-saving change where the calendar reads the machine's zone.
TEST(CalendarValues, today_follows_the_wall_clock_and_the_zone) {
  struct {
    const char* name;
    const char* attributes;
    const char* machine_zone;
    SYSTEMTIME now;
    const char* today;
    const char* footer;
  } rows[] = {
      {"UTC+2 before midnight", "timezone=+02:00", "UTC", utc_moment(2024, 3, 10, 21, 59, 59), "2024-03-10", "3/10/2024"},
      {"UTC+2 after midnight", "timezone=+02:00", "UTC", utc_moment(2024, 3, 10, 22, 0, 1), "2024-03-11", "3/11/2024"},
      {"Berlin summer time", "", "Europe/Berlin", utc_moment(2024, 10, 26, 22, 30), "2024-10-27", "10/27/2024"},
      {"Berlin winter time", "", "Europe/Berlin", utc_moment(2024, 10, 27, 22, 30), "2024-10-27", "10/27/2024"},
      {"New York before the spring change", "", "America/New_York", utc_moment(2024, 3, 10, 4, 59), "2024-03-09", "3/9/2024"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    calendar_page c(std::string(r.attributes) + " lang=en-US", r.now, r.machine_zone);
    EXPECT_EQ(c.current(), r.today);
    EXPECT_EQ(calendar_page::attr(c.find(u"td.today"), html::attribute::id_value), r.today);
    EXPECT_EQ(calendar_page::text_of(c.find(u"footer > .today")), r.footer);
  }
}

// Text into markup bytes: the markup characters as entities, a surrogate pair as one four-byte
// character, a lone surrogate as U+FFFD; the terminated text ends at its length.
TEST(CalendarMarkup, escaped_utf8) {
  struct {
    const char16_t* text;
    const char* bytes;
  } rows[] = {
      {u"M\u00e4rz & <Mai> \"'", "M\xc3\xa4rz &amp; &lt;Mai&gt; &quot;&apos;"},
      {u"\u6708\U0001F4C5", "\xe6\x9c\x88\xf0\x9f\x93\x85"},
      {u"a\xD83D" u"b", "a\xef\xbf\xbd" "b"},
      {u"\xDC05z\xD800", "\xef\xbf\xbdz\xef\xbf\xbd"},
      {u"", ""},
  };
  for (const auto& r : rows) {
    html::behavior::markup_buffer out;
    html::behavior::append_escaped_utf8(out, r.text);
    tool::bytes text = html::behavior::terminate_bytes(out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.start), text.length), r.bytes);
    if (text.length) EXPECT_EQ(text.start[text.length], 0);
  }
}

// A change of language writes the grid again in the new language, keeping the date and the mode.
TEST(CalendarValues, a_new_language_keeps_the_date_and_the_mode) {
  calendar_page c("value=2024-03-15 lang=en-US", utc_moment(2024, 6, 15));
  c.focus();
  c.page.key(keys::right);
  c.cal()->set_attribute(html::attribute::id_lang, tool::ustring(u"de-DE"), c.page.v());
  c.page.settle();
  EXPECT_EQ(c.header(), "März 2024");
  EXPECT_EQ(c.current(), "2024-03-16");
  EXPECT_EQ(calendar_page::text_of(c.find(u"th.weekday")), "Mo");
  EXPECT_EQ(calendar_page::text_of(c.find(u"footer > .today")), "15.06.2024");
  html::behavior::calendar_ctl* control = controls_test::control_of<html::behavior::calendar_ctl>(c.cal());
  ASSERT_TRUE(control->set_mode_by_name(u"months"));
  c.cal()->set_attribute(html::attribute::id_lang, tool::ustring(u"fr-FR"), c.page.v());
  c.page.settle();
  EXPECT_EQ(test_support::ascii(control->mode_name()), "months");
  EXPECT_EQ(calendar_page::text_of(c.find(u"td")), "janv.");
}
