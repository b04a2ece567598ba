// The time input: its content and mask per clock layout, the "value" attribute ("now", times,
// unreadable and huge texts), values set and read as date values in the element's zone, "now",
// a change of language, stepping with carry by keys and buttons, one "change" per user change,
// and the default group on focus.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "html/behaviors/calendar_ctl.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/ctl_factory.h"
#include "html/markup/tags.h"
#include "html/view/clipboard.h"
#include "support/strings.h"
#include "time_page.h"
#include "tool/time/date_time.h"

namespace {

using controls_test::time_page;
using controls_test::utc_moment;
using html::behavior::clock_time;
using html::behavior::time_ctl;
namespace keys = html::behavior::keys;

// Converts by way of to_string, so numbers and words are compared in the same form.
std::string time_text_of(const tool::value& v) { return test_support::utf8(v.to_string().to_slice()); }

// The group values as "a|b|c", undefined items as "_".
std::string time_groups_text(const tool::value& values) {
  // A value that is not a list of groups is put in parentheses, so that a failed test shows it
  // apart from a list with one item.
  if (!values.is_array()) return values.is_undefined() ? "undefined" : "(" + time_text_of(values) + ")";
  std::string out;
  for (const tool::value& item : values.array_items()) out += (out.empty() ? "" : "|") + (item.is_undefined() ? "_" : time_text_of(item));
  return out;
}

// The mask as the masked edit shows its groups: "class[min-max]" or "class{items}" and the
// separators between them.
std::string time_mask_text(const tool::value& mask) {
  // Walks the mask in order, since the order of the groups is part of what is tested. A British
  // mask without seconds reads hour[0-23]':'minute[0-59].
  std::string out;
  for (const tool::value& item : mask.array_items()) {
    // Plain strings in the mask are the separators; the other items are objects that describe a
    // group.
    if (item.is_string()) {
      out += "'" + time_text_of(item) + "'";
      continue;
    }
    out += time_text_of(item.get_item_by_name("class"));
    // An enum group, such as the AM and PM one, lists its words; the numeric groups have a least
    // and a greatest value instead.
    if (time_text_of(item.get_item_by_name("type")) == "enum") out += "{" + time_groups_text(item.get_item_by_name("items")) + "}";
    else out += "[" + time_text_of(item.get_item_by_name("min")) + "-" + time_text_of(item.get_item_by_name("max")) + "]";
  }
  return out;
}

// The date value's instant as "yyyy-mm-dd hh:mm:ss/units".
std::string time_date_text(const tool::value& v) {
  // Anything but a date is shown in a form no date can take, so a row can expect "undefined" by
  // name.
  if (v.type() != tool::value::t_date) return v.is_undefined() ? "undefined" : "(" + time_text_of(v) + ")";
  // The ticks are split with no zone applied, so the text is in UTC: 10:00 in a +02:00 element
  // reads 08:00 here.
  tool::date_time::parts p = tool::date_time{v.get_int(), 0}.to_parts();
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d/%u", p.year, p.month, p.day, p.hour, p.minute, p.second,
                v.units());
  return text;
}

TEST(TimeInput, ContentAndMaskFollowTheClockLayout) {
  // The groups column is what the caption shows, not the time as written: on a 12-hour clock 0:30
  // becomes 12|30|0|AM and 23:59 becomes 11|59|PM. A value without seconds, such as 13:05, gets 0
  // in the seconds group.
  struct layout_case {
    const char* attributes;
    const char* mask;
    const char* groups;
    const char* units;
  } cases[] = {
      {"lang=en-GB value=13:05:09", "hour[0-23]':'minute[0-59]':'second[0-59]", "13|5|9", "22"},
      {"lang=en-GB no-seconds value=13:05", "hour[0-23]':'minute[0-59]", "13|5", "18"},
      {"lang=en-US value=0:30", "hour[1-12]':'minute[0-59]':'second[0-59]' 'ampm{AM|PM}", "12|30|0|AM", "22"},
      {"lang=en-US value=12:05", "hour[1-12]':'minute[0-59]':'second[0-59]' 'ampm{AM|PM}", "12|5|0|PM", "22"},
      {"lang=en-US no-seconds value=23:59", "hour[1-12]':'minute[0-59]' 'ampm{AM|PM}", "11|59|PM", "18"},
      {"lang=ko-KR value=15:05", "ampm{AM|PM}' 'hour[1-12]':'minute[0-59]':'second[0-59]", "PM|3|5|0", "22"},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.attributes);
    time_page t(c.attributes);
    ASSERT_NE(t.ctl(), nullptr);
    ASSERT_NE(t.masked(), nullptr);
    html::element* e = t.input();
    // The order is caption, plus, minus. The count is asserted first because the lines below reach
    // the children by index.
    ASSERT_EQ(e->element_child_count(), 3);
    EXPECT_EQ(e->nth_element_child(0)->tag_id(), html::tag::id_caption);
    EXPECT_TRUE(e->nth_element_child(1)->has_class(tool::wchars(u"plus")));
    EXPECT_TRUE(e->nth_element_child(2)->has_class(tool::wchars(u"minus")));
    // The parts stay out of the tab order, so tabbing does not stop at the caption or at a button
    // inside the control.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(e->nth_element_child(i)->has_state(html::state::out_of_tab_order));
    EXPECT_EQ(t.ctl()->get_type(), 23);
    std::string mask = time_mask_text(t.masked()->mask_value());
    // Korean names its designators in its own words; the layout is what is compared.
    if (std::string(c.attributes).find("ko-KR") != std::string::npos) {
      EXPECT_EQ(mask.substr(0, 4), "ampm");
      EXPECT_NE(mask.find("' 'hour[1-12]':'minute[0-59]':'second[0-59]"), std::string::npos) << mask;
      continue;
    }
    EXPECT_EQ(mask, c.mask);
    tool::value shown;
    t.page.v()->get_element_value(t.caption(), shown);
    EXPECT_EQ(time_groups_text(shown), c.groups);
    // The units follow the layout: 22 where seconds are shown and 18 with no-seconds.
    EXPECT_EQ(std::to_string(t.page.value(u"t").units()), c.units);
  }
}

TEST(TimeInput, ValueAttributeReadsTimesNowAndBadTexts) {
  // The page is made at 09:41:07 UTC on 15 March 2024.
  struct value_case {
    const char* value;
    const char* groups;  // what the caption shows
    const char* time;    // the control's record
    const char* value_read;
  } cases[] = {
      {"now", "9|41|7", "09:41:07", "2024-03-15 09:41:07/22"},
      {"7:5", "7|5|0", "07:05:00", "2024-03-15 07:05:00/22"},
      {"7:5:59 and more", "7|5|59", "07:05:59", "2024-03-15 07:05:59/22"},
      {"x", "_|_|_", "09:41:07", "2024-03-15 09:41:07/22"},
      {"7", "_|_|_", "09:41:07", "2024-03-15 09:41:07/22"},
      // Out of range: nothing is shown, and the instant carries into the next day.
      {"25:99", "_|_|_", "empty", "2024-03-16 02:39:00/22"},
      // Hours the ticks cannot hold make an empty value; numbers past 32 bits read nothing.
      {"2147483647:0", "_|_|_", "empty", "undefined"},
      {"99999999999:0", "_|_|_", "09:41:07", "2024-03-15 09:41:07/22"},
      {"-2147483648:-2147483648:-2147483648", "_|_|_", "empty", "undefined"},
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.value);
    // The quotes keep a value with blanks, such as "7:5:59 and more", together as one attribute.
    time_page t(std::string("lang=en-GB value='") + c.value + "'");
    tool::value shown;
    t.page.v()->get_element_value(t.caption(), shown);
    EXPECT_EQ(time_groups_text(shown), c.groups);
    EXPECT_EQ(t.time(), c.time);
    EXPECT_EQ(time_date_text(t.page.value(u"t")), c.value_read);
    // Emptiness goes by the record and not by the caption: "x" shows blank groups but is not
    // empty.
    EXPECT_EQ(t.ctl()->is_empty(t.input()), std::string(c.time) == "empty" ? 1 : 0);
  }
}

TEST(TimeInput, ValuesSetAndReadInTheElementsZone) {
  // The page's clock stands at 23:30 UTC on the 15th, picked so that the day in the element's zone
  // differs from the day in UTC.
  time_page t("lang=en-GB timezone='+02:00' value=10:00", utc_moment(2024, 3, 15, 23, 30));
  // 01:30 on the 16th in the zone: today there is the 16th, moved back to UTC.
  EXPECT_EQ(time_date_text(t.page.value(u"t")), "2024-03-16 08:00:00/22");
  // The rows run in order on one control. A date value gives its time of day in the zone, 05:06:07
  // UTC being 07:06:07, and its day is dropped. Unreadable text falls back to the current time,
  // while a time out of range, null, a plain number and ticks at the 64-bit limit empty the
  // control.
  struct set_case {
    tool::value value;
    const char* time;
  } cases[] = {
      {tool::value::make_date(tool::date_time::from_fields(2020, 6, 1, 5, 6, 7).ticks, 0x16), "07:06:07"},
      {tool::value::make_string(u"18:45"), "18:45:00"},
      {tool::value::make_string(u"now"), "01:30:00"},
      {tool::value::make_string(u"nonsense"), "01:30:00"},
      {tool::value::make_string(u"25:99"), "empty"},
      {tool::value::make_date(INT64_MAX, 0x16), "empty"},
      {tool::value::make_null(), "empty"},
      {tool::value::make_int(5), "empty"},
  };
  for (const set_case& c : cases) {
    SCOPED_TRACE(time_text_of(c.value));
    t.page.v()->set_element_value(t.input(), c.value);
    t.page.settle();
    EXPECT_EQ(t.time(), c.time);
    // An empty control may still show its separators, so colons and blanks are allowed and
    // everything else fails.
    if (std::string(c.time) == "empty") EXPECT_EQ(t.shown().find_first_not_of(": "), std::string::npos) << t.shown();
  }
  // An unset time is still a date value: hour, minute and second -1 carry into the day before.
  EXPECT_EQ(time_date_text(t.page.value(u"t")), "2024-03-15 20:58:59/22");
  tool::value ignored;
  EXPECT_TRUE(t.page.v()->call_behavior_method_by_name(t.input(), tool::chars("now"), {}, ignored));
  EXPECT_EQ(t.time(), "01:30:00");
  // Covers the values set in the loop as well as the call of "now".
  EXPECT_EQ(t.page.take(), "") << "values set by script raise no event";
}

TEST(TimeInput, CaptionValuesReadBackOnA12HourClock) {
  time_page t("lang=en-US value=9:00");
  struct read_case {
    // In the order of the en-US mask: hour, minute, second, designator. Twelve is the special
    // case, 0 with AM and 12 with PM; with other hours PM adds 12, so 7 becomes 19.
    std::vector<tool::value> groups;
    const char* time;
  } cases[] = {
      {{tool::value::make_int(12), tool::value::make_int(30), tool::value::make_int(0), tool::value::make_string(u"AM")}, "00:30:00"},
      {{tool::value::make_int(12), tool::value::make_int(5), tool::value::make_int(9), tool::value::make_string(u"PM")}, "12:05:09"},
      {{tool::value::make_int(7), tool::value::make_int(15), tool::value::make_int(0), tool::value::make_string(u"PM")}, "19:15:00"},
  };
  for (const read_case& c : cases) {
    tool::value values = tool::value::make_array_of({c.groups.data(), c.groups.size()});
    // Sets the caption and not the input, so read_time has to work the time out from the groups
    // shown.
    t.page.v()->set_element_value(t.caption(), values);
    // Starts the fields at -1, which no row expects, so a field that read_time left alone would
    // show in the text.
    clock_time read{-1, -1, -1, 0};
    EXPECT_TRUE(t.ctl()->read_time(t.page.v(), t.input(), read)) << c.time;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", read.hour, read.minute, read.second);
    EXPECT_EQ(std::string(text), c.time);
  }
}

TEST(TimeInput, LanguageChangeRebuildsTheMaskAndKeepsTheTime) {
  time_page t("lang=en-GB value=14:20:05");
  // Holds on to the old caption while the rebuild replaces it; the pointers are compared below to
  // show that the element is a new one.
  html::element_handle old_caption(t.caption());
  t.input()->set_attribute(html::attribute::id_lang, tool::ustring(u"en-US"), t.page.v());
  // The test calls the handler itself once the attribute is set, and the new mask is then built
  // from the new language.
  t.ctl()->on_language_changed(t.page.v(), t.input());
  t.page.settle();
  EXPECT_NE(t.caption(), old_caption.ptr());
  ASSERT_NE(t.masked(), nullptr);
  EXPECT_EQ(time_mask_text(t.masked()->mask_value()), "hour[1-12]':'minute[0-59]':'second[0-59]' 'ampm{AM|PM}");
  // The time is kept as a 24-hour record, so the new layout changes how it is shown, 2|20|5|PM,
  // and not what it is.
  EXPECT_EQ(t.time(), "14:20:05");
  tool::value shown;
  t.page.v()->get_element_value(t.caption(), shown);
  EXPECT_EQ(time_groups_text(shown), "2|20|5|PM");
}

// Group values in, the step request's word (index low, step high), the values out.
std::string time_stepped(const char* lang, bool seconds, std::vector<tool::value> groups, int index, int step) {
  html::behavior::time_layout layout;
  std::string narrow(lang);
  // Widens the tag character by character, which is enough for plain ASCII tags such as en-GB.
  std::u16string wide(narrow.begin(), narrow.end());
  layout.format = tool::locale_time_format(tool::wchars(wide.data(), wide.size()));
  layout.seconds = seconds;
  tool::value values = tool::value::make_array_of({groups.data(), groups.size()});
  // The step goes through 16 bits before the shift, so a negative one fills the high half and
  // leaves the index alone: index 2 with step -1 is 0xFFFF0002.
  uint32_t request = uint32_t(uint16_t(int16_t(step))) << 16 | uint16_t(index);
  // step_group changes the values in place and answers false for a group it does not step.
  if (!time_ctl::step_group(layout, values, request)) return "unhandled";
  return time_groups_text(values);
}

// Picks the narrow integer type where the number fits, so the rows can pass both 32-bit and 64-bit
// values: INT32_MIN goes in as an int and INT64_MIN as an int64.
tool::value step_n(int64_t v) { return v == int32_t(v) ? tool::value::make_int(int32_t(v)) : tool::value::make_int64(v); }
tool::value step_s(const char16_t* text) { return tool::value::make_string(text); }

TEST(TimeStepping, StepsCarryIntoTheNextFieldAndWrapPastMidnight) {
  // Steps of 1 and -1 carry through the whole time, 2 and -2 take the group to its greatest and
  // least value, and 3 changes nothing. Reading stops at an empty group and leaves the rest at -1:
  // 8, empty, 1 with the hour stepped up is 9:-1:-1, which is 8:58:59. With a wrong count nothing
  // is read, so the hour goes from -1 to 0 and 0:-1:-1 is 23:58:59.
  struct step_case {
    const char* name;
    const char* lang;
    bool seconds;
    std::vector<tool::value> groups;
    int index, step;
    const char* out;
  } cases[] = {
      {"minute up carries", "en-GB", true, {step_n(10), step_n(59), step_n(30)}, 1, 1, "11|0|30"},
      {"hour up wraps", "en-GB", false, {step_n(23), step_n(15)}, 0, 1, "0|15"},
      {"second down borrows", "en-GB", true, {step_n(8), step_n(0), step_n(0)}, 2, -1, "7|59|59"},
      {"hour down past midnight", "en-GB", true, {step_n(0), step_n(10), step_n(0)}, 0, -1, "23|10|0"},
      {"minute to its least", "en-GB", true, {step_n(8), step_n(42), step_n(1)}, 1, -2, "8|0|1"},
      {"minute to its most", "en-GB", true, {step_n(8), step_n(42), step_n(1)}, 1, 2, "8|59|1"},
      {"hour to its most", "en-GB", true, {step_n(8), step_n(42), step_n(1)}, 0, 2, "23|42|1"},
      {"other steps keep the time", "en-GB", true, {step_n(8), step_n(42), step_n(1)}, 0, 3, "8|42|1"},
      {"AM becomes PM", "en-US", true, {step_n(11), step_n(30), step_n(0), step_s(u"AM")}, 0, 1, "12|30|0|PM"},
      {"PM 12 down is 11 AM", "en-US", false, {step_n(12), step_n(0), step_s(u"PM")}, 0, -1, "11|0|AM"},
      {"midnight down", "en-US", false, {step_n(12), step_n(0), step_s(u"AM")}, 1, -1, "11|59|PM"},
      {"no seconds: index 2 is not time_stepped", "en-GB", false, {step_n(8), step_n(42)}, 2, 1, "unhandled"},
      {"the designator is the masked edit's", "en-US", true, {step_n(8), step_n(42), step_n(1), step_s(u"AM")}, 3, 1, "unhandled"},
      {"an index past the groups", "en-GB", true, {step_n(8), step_n(42), step_n(1)}, 65535, 1, "unhandled"},
      {"an empty minute steps from what the carry made", "en-GB", true, {step_n(8), tool::value(), step_n(1)}, 0, 1, "8|58|59"},
      {"hours the ticks cannot hold", "en-GB", true, {step_n(2147483647), step_n(0), step_n(0)}, 0, 1, "undefined"},
      {"a PM hour past 32 bits", "en-US", true, {step_n(INT32_MAX), step_n(0), step_n(0), step_s(u"PM")}, 1, 1, "undefined"},
      // -2147483648 minutes are 1491308 days and 128 minutes back: 21:52.
      {"minutes past 32 bits saturate", "en-GB", true, {step_n(0), step_n(INT64_MIN), step_n(0)}, 1, -1, "21|51|0"},
      {"the least 32-bit minute", "en-GB", true, {step_n(0), step_n(INT32_MIN), step_n(0)}, 1, -1, "21|51|0"},
      {"a wrong count", "en-GB", true, {step_n(8), step_n(42)}, 0, 1, "23|58|59"},
  };
  for (const step_case& c : cases) EXPECT_EQ(time_stepped(c.lang, c.seconds, c.groups, c.index, c.step), c.out) << c.name;
}

TEST(TimeStepping, KeysAndButtonsStepTheCurrentGroupWithOneChangeEach) {
  time_page t("lang=en-GB value=10:59:30");
  // Focus makes the hour current, and the right arrow then moves to the minute, the group that the
  // whole table steps.
  t.focus();
  EXPECT_EQ(t.current_group(), "hour");
  t.page.key(keys::right);
  EXPECT_EQ(t.current_group(), "minute");
  // The rows share one control and run in order, each starting from the time the row before it
  // left. End goes to 59 where the minute already is 59, and still counts as a change. The typed
  // minute raises one change for each digit, with reason 0 where a step has 20.
  struct input_case {
    const char* name;
    std::function<void()> act;
    const char* time;
    const char* log;
  } cases[] = {
      {"Up in the minute", [&] { t.page.key(keys::up); }, "11:00:30", "t:change(20)"},
      {"Down in the minute", [&] { t.page.key(keys::down); }, "10:59:30", "t:change(20)"},
      {"End in the minute", [&] { t.page.key(keys::end); }, "10:59:30", "t:change(20)"},
      {"plus", [&] { t.click_button(1); }, "11:00:30", "t:change(20)"},
      {"minus", [&] { t.click_button(2); }, "10:59:30", "t:change(20)"},
      {"a typed minute", [&] { t.page.type(u"07"); }, "10:07:30", "t:change(0) t:change(0)"},
  };
  for (const input_case& c : cases) {
    c.act();
    EXPECT_EQ(t.time(), c.time) << c.name;
    // Takes what was logged since the row before, so a row is compared with its own events.
    std::string log = t.page.take();
    // The buttons' own clicks and presses are theirs; the input's changes are counted.
    std::string changes;
    // Copies the entries that begin with "t:" up to the next blank. The last entry has no blank
    // after it; the length then comes out huge and substr cuts it off at the end of the log.
    for (size_t at = log.find("t:"); at != std::string::npos; at = log.find("t:", at + 1))
      changes += (changes.empty() ? "" : " ") + log.substr(at, log.find(' ', at) - at);
    EXPECT_EQ(changes, c.log) << c.name << ": " << log;
  }
}

TEST(TimeStepping, AmPmGroupIsSteppedByTheMaskedEdit) {
  time_page t("lang=en-US value=9:15");
  t.focus();
  // Three moves: hour to minute, minute to second, second to the designator.
  for (int i = 0; i < 3; ++i) t.page.key(keys::right);
  ASSERT_EQ(t.current_group(), "ampm");
  t.page.key(keys::up);
  EXPECT_EQ(t.time(), "21:15:00");
  // The reason is 0 and not the 20 of the control's own steps, as step_group leaves this group to
  // the masked edit.
  EXPECT_EQ(t.page.take(), "t:change(0)");
}

TEST(TimeInput, DefaultGroupIsSelectedOnFocusUnlessOneIsCurrent) {
  // An unknown group name falls back to the hour, the same as when the attribute is missing.
  struct focus_case {
    const char* attributes;
    const char* group;
  } cases[] = {
      {"lang=en-GB value=8:00", "hour"},
      {"lang=en-GB value=8:00 default-group=minute", "minute"},
      {"lang=en-GB value=8:00 default-group=second", "second"},
      {"lang=en-GB value=8:00 default-group=nothing", "hour"},
  };
  for (const focus_case& c : cases) {
    time_page t(c.attributes);
    t.focus();
    EXPECT_EQ(t.current_group(), c.group) << c.attributes;
    t.page.v()->set_focus(t.page.at(u"next"), 2, false);
    t.page.settle();
    // Losing the focus clears the current group, whichever one the focus had selected.
    EXPECT_EQ(t.current_group(), "none") << c.attributes;
  }
}

TEST(TimeInput, AClickOnAGroupFocusesTheInputAndSelectsThatGroup) {
  // The last row sets a default group other than the one clicked, to show that the click wins over
  // the default.
  struct click_case {
    const char* group;
    const char* attributes;
  } cases[] = {
      {"minute", "lang=en-GB value=8:00"},
      {"second", "lang=en-GB value=8:00"},
      {"ampm", "lang=en-US value=8:00 default-group=minute"},
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.group);
    time_page t(c.attributes);
    std::string group(c.group);
    // The group's name is also the class of its span in the caption, so "minute" is found as
    // span.minute.
    std::u16string selector = u"span." + std::u16string(group.begin(), group.end());
    html::element* span = html::select_first(t.page.v(), t.input(), tool::wchars(selector.data(), selector.size()), false, false);
    ASSERT_NE(span, nullptr);
    t.click_on(span);
    // The focus goes to the input itself and not to the span or caption that was clicked.
    EXPECT_EQ(t.page.v()->focus_element.ptr(), t.input());
    EXPECT_EQ(t.current_group(), c.group);
  }
}

TEST(TimeInput, APasteIsOneChange) {
  time_page t("lang=en-GB value=8:00");
  t.page.page.doc->set_url(tool::url("file:///app/page.htm"));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  html::clipboard::write_text_formats(u"10:11:12");
  // The clipboard has to be closed again before the paste, which needs to open it for itself.
  CloseClipboard();
  t.focus();
  t.page.key('V', keys::ctrl);
  // The paste fills the whole time although the focus had selected the hour group, and it raises a
  // single change where typing raises one for each digit.
  EXPECT_EQ(t.time(), "10:11:12");
  EXPECT_EQ(t.page.take(), "t:change(1)");
}

TEST(TimeRegistration, TheTimeRowMakesTimeControlsAndReplacesItsFactory) {
  html::register_builtin_behaviors();
  // Kept in hand across the second registration, so that the two factories can be compared below.
  tool::handle<html::ctl_factory> before = html::find_ctl_factory(tool::chars("time"));
  ASSERT_TRUE(before);
  html::behavior::register_date_time_factories("time");
  tool::handle<html::ctl_factory> after = html::find_ctl_factory(tool::chars("time"));
  ASSERT_TRUE(after);
  EXPECT_NE(before.ptr(), after.ptr());
  // Registering the time row again leaves a calendar factory in place.
  EXPECT_NE(html::find_ctl_factory(tool::chars("calendar")), nullptr);
  tool::handle<html::ctl> made = after->create(nullptr);
  ASSERT_NE(dynamic_cast<time_ctl*>(made.ptr()), nullptr);
  EXPECT_EQ(made->get_name(), tool::string("time"));
  EXPECT_EQ(made->get_type(), 23);
  // No element is passed, here or to create, so the answer comes from the control's own record.
  EXPECT_EQ(made->is_empty(nullptr), 1) << "a new control has no time";
}

}  // namespace
