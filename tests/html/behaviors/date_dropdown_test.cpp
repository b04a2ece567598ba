// The date input's drop-down: the keys that open it, the calendar inside with the input's
// value (none for an empty caption, so that it opens on today), arrows in it moving the caption,
// Escape restoring the value from before the opening, a clicked day closing it with one
// "change", Tab and Enter closing it, the button not opening a second one, and "showPopup".
#include <gtest/gtest.h>

#include <string>

#include "date_page.h"
#include "html/behaviors/control_keys.h"

namespace {

using controls_test::date_page;
using controls_test::utc_moment;
namespace keys = html::behavior::keys;

// The popup is counted among the input's direct element children. A selector search returns just
// the first match, so it could not tell one drop-down from two.
int popup_count(const date_page& p) {
  int n = 0;
  for (html::element* c = p.d()->get_first_element_child(); c; c = c->get_next_element_sibling()) n += c->tag_id() == html::tag::id_popup;
  return n;
}

// Each row gets a fresh page, so neither focus nor an open drop-down carries over from one key to
// the next.
TEST(DateDropDown, keys_that_open_it) {
  struct {
    const char* name;
    int key;
    uint32_t modifiers;
    bool opens;
  } rows[] = {
      {"Enter", keys::enter, 0, true},
      {"Control+Down", keys::down, keys::ctrl, true},
      {"Alt+Down", keys::down, keys::alt, false},
      {"Down", keys::down, 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
    p.focus();
    p.page.key(r.key, r.modifiers);
    EXPECT_EQ(p.open(), r.opens);
    // The remaining checks read the popup's box and the calendar's attributes, which are there
    // only in rows that open.
    if (!r.opens) continue;
    ASSERT_NE(p.calendar(), nullptr);
    gool::rect input = p.d()->border_box(p.page.v(), 4), shown = p.find(u"popup")->border_box(p.page.v(), 4);
    // The vertical bound is strict, the horizontal one loose: the popup's left edge may lie from
    // one pixel left of the input's left edge to the input's right edge.
    EXPECT_TRUE(shown.top >= input.bottom && shown.left >= input.left - 1 && shown.left <= input.right)
        << "below the input: " << shown.left << "," << shown.top << " under " << input.left << "," << input.bottom;
    EXPECT_EQ(controls_test::calendar_page::attr(p.calendar(), html::attribute::id_value), "2024-03-05");
    EXPECT_EQ(controls_test::calendar_page::attr(p.find(u"td:current"), html::attribute::id_value), "2024-03-05");
    EXPECT_EQ(p.page.v()->focus_element.ptr(), p.calendar()) << "the calendar takes the keys";
    EXPECT_FALSE(p.caption()->has_state(html::state::current)) << "the caption looks unfocused meanwhile";
  }
}

// Starting at 5 March, Down moves a week to the 12th and Right a day to the 13th.
TEST(DateDropDown, escape_restores_the_value_from_before_the_opening) {
  date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
  p.focus();
  p.page.key(keys::enter);
  p.page.key(keys::down);
  p.page.key(keys::right);
  EXPECT_TRUE(p.open()) << "arrows move in the calendar without closing it";
  EXPECT_EQ(p.groups(), "13,3,2024");
  // Focusing the input emptied the log, so these two entries belong to the two arrows, and the
  // Enter that opened the calendar logged nothing.
  EXPECT_EQ(p.page.take(), "d:change(1) d:change(1)");
  EXPECT_TRUE(p.page.key(keys::escape));
  EXPECT_FALSE(p.open());
  EXPECT_EQ(p.groups(), "5,3,2024");
  EXPECT_EQ(p.value(), "2024-3-5");
  EXPECT_TRUE(p.caption()->has_state(html::state::current));
}

// The first Enter opens the drop-down and Left moves 5 March to 4 March. The row's key then goes
// to the focused calendar, which is why a second Enter closes instead of opening. Focus ends on
// the input after Enter and on the following field after Tab.
TEST(DateDropDown, enter_and_tab_close_it_keeping_the_value) {
  struct {
    int key;
    const char16_t* focused;
  } rows[] = {{keys::enter, u"d"}, {258, u"next"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
    p.focus();
    p.page.key(keys::enter);
    p.page.key(keys::left);
    p.page.key(r.key);
    EXPECT_FALSE(p.open());
    EXPECT_EQ(p.groups(), "4,3,2024");
    EXPECT_EQ(p.page.v()->focus_element.ptr(), p.page.at(r.focused)) << "Tab goes on to the next field";
  }
}

TEST(DateDropDown, a_clicked_day_closes_it_with_one_change) {
  date_page p("lang=en-GB value=2024-03-05", utc_moment(2024, 6, 1));
  p.focus();
  gool::rect b = p.find(u"button")->border_box(p.page.v(), 4);
  gool::point at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  p.page.move(at);
  p.page.down(at);
  p.page.up(at);
  p.page.settle();
  ASSERT_TRUE(p.open()) << "the button opens it";
  // The same point is pressed again without a new move, so the second press lands on the button
  // while the drop-down is open.
  p.page.down(at);
  p.page.up(at);
  p.page.settle();
  EXPECT_TRUE(p.open());
  EXPECT_EQ(popup_count(p), 1) << "a press on the button while open makes no second drop-down";
  // Opening and pressing again may have logged events. Clearing here leaves just what the click on
  // the day causes.
  p.page.log.clear();

  html::element* day = html::select_first(p.page.v(), p.calendar(), u"td[value='2024-03-20']", false, false);
  ASSERT_NE(day, nullptr);
  gool::rect r = day->parent()->border_box(p.page.v(), 4);
  gool::rect c = day->border_box(p.page.v(), 4);
  // The point takes its horizontal middle from the cell and its vertical middle from the row that
  // holds it.
  gool::point middle{(c.left + c.right) / 2, (r.top + r.bottom) / 2};
  p.page.move(middle);
  p.page.down(middle);
  p.page.up(middle);
  // Reading the log settles the page first, so the posted work of the click is done before the
  // closed state is checked. The reason is 0 for a click, where arrow keys give 1.
  EXPECT_EQ(p.page.take(), "d:change(0)");
  EXPECT_FALSE(p.open());
  EXPECT_EQ(p.groups(), "20,3,2024");
  EXPECT_EQ(p.value(), "2024-3-20");
  EXPECT_EQ(p.page.v()->focus_element.ptr(), p.d());
}

TEST(DateDropDown, an_empty_input_opens_on_today) {
  date_page p("lang=en-GB", utc_moment(2024, 6, 1, 12));
  tool::value result, argument = tool::value::make_int(1);
  // An argument makes the call fail and leaves the drop-down closed; the call without arguments
  // below is the one that opens it.
  EXPECT_FALSE(p.page.v()->call_behavior_method_by_name(p.d(), tool::chars("showPopup"), {&argument, 1}, result));
  EXPECT_FALSE(p.open());
  ASSERT_TRUE(p.page.v()->call_behavior_method_by_name(p.d(), tool::chars("showPopup"), {}, result));
  p.page.settle();
  EXPECT_TRUE(p.open());
  ASSERT_NE(p.calendar(), nullptr);
  // The calendar gets no value attribute from an empty input, so its current cell comes from the
  // fixed clock, which stands at noon on 1 June 2024.
  EXPECT_FALSE(p.calendar()->attributes.has(html::attribute::id_value));
  EXPECT_EQ(controls_test::calendar_page::attr(p.find(u"td:current"), html::attribute::id_value), "2024-06-01");
  EXPECT_EQ(p.groups(), "-,-,-") << "opening changes no value";
}

}  // namespace
