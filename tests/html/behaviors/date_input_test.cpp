// The date input: the caption's groups in the locale's order, values from the attribute and
// from scripts (huge numbers included), group steps with their wrap and carry, one "change" per
// step by key, and "today" at fixed instants across local midnight and daylight-saving changes.
#include <gtest/gtest.h>

#include <string>

#include "date_page.h"
#include "html/behaviors/control_keys.h"

namespace {

using controls_test::date_page;
using controls_test::utc_moment;
namespace keys = html::behavior::keys;

// All rows hold 5 March 2024, whose day and month differ, so a swapped order shows: en-US reads
// 3,5,2024 and en-GB 5,3,2024. The control's value must stay the same in every locale.
TEST(DateInput, caption_groups_follow_the_locale_order) {
  struct {
    const char* lang;
    const char* text;
    const char* groups;
  } rows[] = {
      {"en-US", "03/05/2024", "3,5,2024"},
      {"en-GB", "05/03/2024", "5,3,2024"},
      {"de-DE", "05.03.2024", "5,3,2024"},
      {"ja-JP", "2024/03/05", "2024,3,5"},
      {"ar-SA", "05/03/2024", "5,3,2024"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.lang);
    date_page p(std::string("value=2024-03-05 lang=") + r.lang, utc_moment(2024, 6, 1));
    EXPECT_EQ(p.text(), r.text);
    EXPECT_EQ(p.groups(), r.groups);
    EXPECT_EQ(p.value(), "2024-3-5");
    EXPECT_FALSE(p.invalid());
    // With the drop-down closed, the caption and the button are the input's only element children;
    // a popup would add a third.
    EXPECT_EQ(p.d()->element_child_count(), 2);
    EXPECT_TRUE(p.caption()->has_state(html::state::out_of_tab_order));
    EXPECT_TRUE(p.find(u"button")->has_state(html::state::out_of_tab_order)) << "only the input is a tab stop";
  }
}

// A text that gives no date leaves an empty caption and an undefined value, and nothing of it is
// kept: 2024-02-30 fails because that February has 29 days, and a year of 2147483647 fails
// although it fits 32 bits.
TEST(DateInput, values_from_the_attribute_and_from_scripts) {
  struct {
    const char* attribute;
    const char* groups;
    const char* value;
  } rows[] = {
      {"2024-03-05", "5,3,2024", "2024-3-5"},
      {"today", "1,6,2024", "2024-6-1"},
      {"", "-,-,-", "empty"},
      {"2024-02-30", "-,-,-", "empty"},
      {"2024-03", "-,-,-", "empty"},
      {"99999999999-01-01", "-,-,-", "empty"},
      {"2024-99999999999-01", "-,-,-", "empty"},
      {"2024-01-2147483648", "-,-,-", "empty"},
      {"-2147483648-1-1", "-,-,-", "empty"},
      {"2147483647-12-31", "-,-,-", "empty"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.attribute);
    // The quotes keep the attribute present in the row with the empty text.
    date_page p(std::string("lang=en-GB value=\"") + r.attribute + "\"", utc_moment(2024, 6, 1, 12));
    EXPECT_EQ(p.groups(), r.groups);
    EXPECT_EQ(p.value(), r.value);
    // The invalid state goes with the empty caption, so the expectation is derived from the
    // groups; an empty attribute counts as invalid too.
    EXPECT_EQ(p.invalid(), std::string(r.groups) == "-,-,-");
  }

  // One page serves all the script values, and the order of the rows matters: undefined follows a
  // good date, and so does the text with huge numbers, so an empty result there proves that the
  // former value was cleared.
  date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
  struct {
    const char* name;
    tool::value given;
    const char* groups;
    const char* value;
  } sets[] = {
      {"a date value", tool::value::make_date(tool::date_time::from_fields(2023, 12, 31, 0, 0, 0).ticks, 0x11), "31,12,2023", "2023-12-31"},
      {"undefined", tool::value(), "-,-,-", "empty"},
      {"a date text", tool::value::make_string(u"2024-02-29"), "29,2,2024", "2024-2-29"},
      {"a text with huge numbers", tool::value::make_string(u"2024-2-99999999999999"), "-,-,-", "empty"},
      {"a day the month lacks", tool::value::make_string(u"2023-02-29"), "-,-,-", "empty"},
      {"a number", tool::value::make_int(5), "-,-,-", "empty"},
  };
  for (const auto& s : sets) {
    SCOPED_TRACE(s.name);
    // The call reports success even for a value that is not a date; the rejection shows in the
    // emptied caption and the invalid state.
    EXPECT_TRUE(p.page.v()->set_element_value(p.d(), s.given));
    EXPECT_EQ(p.groups(), s.groups);
    EXPECT_EQ(p.value(), s.value);
    EXPECT_EQ(p.invalid(), std::string(s.groups) == "-,-,-");
  }
  // The log is read once after the loop, so it covers every value set on this page.
  EXPECT_EQ(p.page.take(), "") << "values set by script raise no event";
}

// Builds the array a group step works on. A negative item becomes an undefined one, which stands
// for an empty group, so negative numbers cannot be passed; zero stays a number, as the year rows
// need.
tool::value payload(std::initializer_list<int> items) {
  tool::value out = tool::value::make_array(0);
  for (int i : items) out.push(i < 0 ? tool::value() : tool::value::make_int(i));
  return out;
}

// Day and month wrap, while the year stops at 0 and 9999. Day up from the month's last day gives
// 1; day down from 1 gives the length of the month before, 29 for March 2024, and leaves the month
// item alone. A step never touches another group: month up from 31 January answers 31,2,2024.
TEST(DateInput, group_steps_wrap_and_carry) {
  constexpr int empty = -1;
  // en-GB: day, month, year.
  struct {
    const char* name;
    // The group is a zero-based index in the locale's order. A direction of 1 or -1 is one step, 2
    // or -2 a jump to the last or first value.
    int group, direction;
    tool::value items;
    const char* answer;
  } rows[] = {
      {"day up on the last of January", 0, 1, payload({31, 1, 2024}), "1,1,2024"},
      {"day down on 1 March of a leap year", 0, -1, payload({1, 3, 2024}), "29,3,2024"},
      {"day down on 1 April", 0, -1, payload({1, 4, 2024}), "31,4,2024"},
      {"empty day up", 0, 1, payload({empty, 2, 2023}), "28,2,2023"},
      {"empty day down", 0, -1, payload({empty, 2, 2023}), "1,2,2023"},
      {"day to the month's last", 0, 2, payload({10, 2, 2024}), "29,2,2024"},
      {"day to the first", 0, -2, payload({10, 2, 2024}), "1,2,2024"},
      {"empty month up", 1, 1, payload({1, empty, 2024}), "1,12,2024"},
      {"empty month down", 1, -1, payload({1, empty, 2024}), "1,1,2024"},
      {"December up", 1, 1, payload({5, 12, 2024}), "5,1,2024"},
      {"January down", 1, -1, payload({5, 1, 2024}), "5,12,2024"},
      {"only the month moves", 1, 1, payload({31, 1, 2024}), "31,2,2024"},
      {"year up at 9999", 2, 1, payload({1, 1, 9999}), "1,1,9999"},
      {"year down at 0", 2, -1, payload({1, 1, 0}), "1,1,0"},
      {"year to the first", 2, -2, payload({1, 1, 2024}), "1,1,0"},
      {"year to the last", 2, 2, payload({1, 1, 2024}), "1,1,9999"},
      {"empty year up from this year", 2, 1, payload({1, 1, empty}), "1,1,2025"},
      {"huge numbers", 0, 1, payload({2147483647, 2147483647, 2147483647}), "2147483647,2147483647,2147483647"},
      {"huge year down", 2, -1, payload({1, 1, 2147483647}), "1,1,9999"},
      {"no such group", 3, 1, payload({1, 1, 2024}), "not handled"},
      {"no group chosen", -1, 1, payload({1, 1, 2024}), "not handled"},
      {"two items", 0, 1, payload({1, 1}), "not handled"},
  };
  // The items to step come from each row's payload, so one page serves all rows and their order
  // does not matter. The clock stands in 2024, hence 2025 for an empty year stepped up.
  date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
  for (const auto& r : rows) EXPECT_EQ(p.step(r.group, r.direction, r.items), r.answer) << r.name;

  date_page us("lang=en-US", utc_moment(2024, 6, 1));
  EXPECT_EQ(us.step(1, 1, payload({1, 31, 2024})), "1,1,2024") << "en-US: the day is the second group";
  // December wraps to January and the year stays 2024: no carry from month to year.
  EXPECT_EQ(us.step(0, 1, payload({12, 31, 2024})), "1,31,2024") << "en-US: the month is the first";
}

// Up steps the focused group through the caption's masked edit; the input raises one "change"
// for it, and the value follows.
TEST(DateInput, a_step_by_key_gives_one_change) {
  // Each row starts from the result of the one before: day 31 steps up to 1, down to 31, Home
  // gives 1 and End 31. The rows cannot be reordered or run alone. In en-GB the day is the first
  // group, and it is the one the keys act on after focusing.
  date_page p("lang=en-GB value=2024-01-31", utc_moment(2024, 6, 1));
  p.focus();
  struct {
    int key;
    const char* groups;
    const char* value;
  } rows[] = {
      {keys::up, "1,1,2024", "2024-1-1"},
      {keys::down, "31,1,2024", "2024-1-31"},
      {keys::home, "1,1,2024", "2024-1-1"},
      {keys::end, "31,1,2024", "2024-1-31"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.groups);
    p.page.key(r.key);
    EXPECT_EQ(p.groups(), r.groups);
    EXPECT_EQ(p.value(), r.value);
    // Reading the log also empties it, so each key has to account for exactly one entry.
    EXPECT_EQ(p.page.take(), "d:change(1)");
  }
}

// "today" reads the wall clock in the input's zone; where the input reads the machine's zone,
// its offset is taken at the call, so a daylight-saving change since the input was made counts.
TEST(DateInput, today_follows_the_wall_clock_and_the_zone) {
  // The zone rows sit where a wrong offset gives a wrong day. In Berlin the input is made at UTC+2
  // and called at 22:30 UTC after the change to UTC+1: 23:30 on the 27th, where the old offset
  // would give the 28th. In New York 04:30 UTC at UTC-4 is 00:30 on the 11th, where the old UTC-5
  // would give the 10th.
  struct {
    const char* name;
    const char* attributes;
    const char* machine_zone;
    SYSTEMTIME made, called;
    const char* groups;
  } rows[] = {
      {"UTC+2 before midnight", "timezone=+02:00", "UTC", utc_moment(2024, 3, 10), utc_moment(2024, 3, 10, 21, 59, 59), "10,3,2024"},
      {"UTC+2 after midnight", "timezone=+02:00", "UTC", utc_moment(2024, 3, 10), utc_moment(2024, 3, 10, 22, 0, 1), "11,3,2024"},
      {"Berlin, made in summer time", "", "Europe/Berlin", utc_moment(2024, 10, 26, 12), utc_moment(2024, 10, 27, 22, 30), "27,10,2024"},
      {"New York, made in winter time", "", "America/New_York", utc_moment(2024, 3, 9, 12), utc_moment(2024, 3, 11, 4, 30), "11,3,2024"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    date_page p(std::string(r.attributes) + " lang=en-GB value=2000-01-01", r.made, r.machine_zone);
    // The clock moves only after the input exists, so an offset remembered from its making would
    // show.
    p.clock.set(r.called);
    tool::value result;
    tool::value argument = tool::value::make_int(1);
    // A call with an argument is refused, and the starting value of 1 January 2000, far from every
    // expected day, would reveal any change.
    EXPECT_FALSE(p.page.v()->call_behavior_method_by_name(p.d(), tool::chars("today"), {&argument, 1}, result));
    EXPECT_EQ(p.groups(), "1,1,2000") << "with an argument nothing changes";
    ASSERT_TRUE(p.page.v()->call_behavior_method_by_name(p.d(), tool::chars("today"), {}, result));
    EXPECT_TRUE(result.get_bool());
    EXPECT_EQ(p.groups(), r.groups);
    // The log covers both calls, the refused one and the one that set the date.
    EXPECT_EQ(p.page.take(), "") << "no event";
  }
}

}  // namespace
