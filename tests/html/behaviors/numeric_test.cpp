// The numeric inputs of a settings dialog: the port (an integer from 1 to 65535) steps by Up,
// Down and the wheel, clamps, is "invalid" past its range and "empty" when cleared; a stepped
// number shows its step's fraction digits; the buttons repeat while held with one "change" per
// effective step; and steps, bounds and values that are no numbers of the kind (NaN,
// infinities, 1e308, 400 fraction digits) neither crash nor wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "controls_page.h"
#include "settings_dialog.h"
#include "html/behaviors/caption_child.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/numeric.h"
#include "html/behaviors/zone_offset.h"
#include "html/markup/tags.h"
#include "tool/time/date_time.h"

namespace {

using controls_test::controls_page;
namespace keys = html::behavior::keys;

// Numeric inputs are driven here as a user or a script would drive them, and judged by the
// caption's text, the "invalid" and "empty" states, the value read back and the log of posted
// events. The wrapper owns the page and settles it after each focus, wheel turn and value it sets.
// Taking the log also empties it, so a test takes it once before an action to drop older events
// and again afterwards to see what that action posted.
struct dialog {
  explicit dialog(const std::string& markup = controls_test::settings_dialog_page) : page(markup) {}
  std::string caption(const char16_t* id) {
    // An input without a caption gives "(none)", so a comparison fails with a readable text
    // instead of following a null pointer.
    html::element* c = html::behavior::caption_of(page.v(), page.at(id));
    return c ? test_support::ascii(c->get_text().to_slice()) : "(none)";
  }
  void focus(const char16_t* id) {
    page.v()->set_focus(page.at(id), 1, false);
    page.settle();
  }
  void wheel(const char16_t* id, int delta) {
    // The delta is narrowed to 16 bits and widened without its sign: -120 becomes 0xFF88, that is
    // 65416, and the upper half stays zero. Converting the int directly would fill the upper half
    // with ones.
    page.v()->on_mouse(6, uint32_t(uint16_t(int16_t(delta))), 0, page.middle(id), 4);
    page.settle();
  }
  void set(const char16_t* id, const tool::value& v) {
    page.v()->set_element_value(page.at(id), v);
    page.settle();
  }
  bool invalid(const char16_t* id) { return page.has(id, html::state::invalid); }
  bool empty(const char16_t* id) { return page.has(id, html::state::empty); }
  controls_page page;
};

TEST(NumericInputs, PortStepsByKeysAndWheelAndClamps) {
  dialog d;
  ASSERT_EQ(d.caption(u"port"), "8080");
  d.focus(u"port");
  d.page.take();
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"port"), "8081");
  // "changing" comes before "change", which is what lets a handler replace the value in between.
  EXPECT_EQ(d.page.take(), "port:changing(0) port:change(1)");
  d.page.key(keys::down);
  d.page.key(keys::down);
  EXPECT_EQ(d.caption(u"port"), "8079");
  d.wheel(u"port", 120);
  EXPECT_EQ(d.caption(u"port"), "8080");
  d.wheel(u"port", -120);
  EXPECT_EQ(d.caption(u"port"), "8079");
  d.page.take();
  // At the ends a step clamps and, changing nothing, posts no "change".
  d.set(u"port", tool::value::make_int(65535));
  // Drops whatever setting the value posted, so that the log read below holds the key's events
  // alone.
  d.page.take();
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"port"), "65535");
  EXPECT_EQ(d.page.take(), "port:changing(0)");
  d.set(u"port", tool::value::make_int(1));
  d.page.key(keys::down);
  EXPECT_EQ(d.caption(u"port"), "1");
  EXPECT_EQ(d.page.value_text(u"port"), "1") << "script reads the value back";
}

TEST(NumericInputs, TypedPortIsInvalidPastItsRangeAndEmptyWhenCleared) {
  dialog d;
  d.focus(u"port");
  // Selecting everything first makes the typed digits replace 8080 instead of being inserted into
  // it.
  d.page.v()->check_and_exec_command(d.page.at(u"port"), d.page.at(u"port"), tool::wchars(u"edit:selectall"), {});
  d.page.type(u"70000");
  // Typing does not clamp as stepping does: 70000 stays as typed and is marked, where a step up at
  // 65535 stays at 65535.
  EXPECT_EQ(d.caption(u"port"), "70000");
  EXPECT_TRUE(d.invalid(u"port"));
  EXPECT_EQ(d.page.value_text(u"port"), "70000") << "a number past the range is still its value";
  d.page.v()->check_and_exec_command(d.page.at(u"port"), d.page.at(u"port"), tool::wchars(u"edit:selectall"), {});
  d.page.key(keys::del);
  EXPECT_EQ(d.caption(u"port"), "");
  EXPECT_TRUE(d.empty(u"port"));
  // A cleared field is "empty" and not "invalid". Typing letters into it next swaps the two
  // states.
  EXPECT_FALSE(d.invalid(u"port"));
  d.page.type(u"abc");
  EXPECT_TRUE(d.invalid(u"port")) << "text that is no number";
  EXPECT_FALSE(d.empty(u"port"));
  EXPECT_TRUE(d.page.value(u"port").is_undefined()) << "no value for text that is no number";
}

TEST(NumericInputs, SteppedNumberShowsTheStepsFractionDigitsAndClamps) {
  dialog d;
  EXPECT_EQ(d.caption(u"scale"), "1.00");
  d.focus(u"scale");
  struct row {
    int key;
    const char* shown;
  };
  // The step is 0.25, as 10.00 down to 9.75 shows. Adding it to 9.8 would give 10.05, so the first
  // Up stops at the maximum of 10.00, the second stays there, and Down gives 9.75.
  d.set(u"scale", tool::value::make_float(9.8));
  for (row r : {row{keys::up, "10.00"}, row{keys::up, "10.00"}, row{keys::down, "9.75"}}) {
    d.page.key(r.key);
    EXPECT_EQ(d.caption(u"scale"), r.shown);
  }
  // 0.1 less 0.25 would be -0.15, so the step stops at the minimum of 0.
  d.set(u"scale", tool::value::make_float(0.1));
  d.page.key(keys::down);
  EXPECT_EQ(d.caption(u"scale"), "0.00");
  // The fallback of -1 differs from the expected 0, so a value that cannot be read as a number
  // does not pass.
  EXPECT_EQ(d.page.value(u"scale").get_double(-1), 0.0);
}

// The values a "number" without fraction digits and an integer show.
TEST(NumericInputs, ValuesTakeTheKindsForm) {
  dialog d("<input type=number id=n><input type=integer id=i min=-5 max=100><input type=decimal id=dec>");
  struct row {
    const char16_t* id;
    tool::value set;
    const char* shown;
  };
  // Halves round away from zero, 2.5 to 3 and -2.5 to -3, so neither truncation nor rounding to
  // even would pass. A string of digits is accepted by the integer, and a decimal shows a fraction
  // digit even for the whole number 4.
  const row rows[] = {
      {u"n", tool::value::make_float(3.000001), "3"}, {u"n", tool::value::make_float(2.5), "3"},
      {u"n", tool::value::make_float(-2.5), "-3"},    {u"i", tool::value::make_float(41.6), "42"},
      {u"i", tool::value::make_string(u"17"), "17"}, {u"dec", tool::value::make_int(4), "4.0"},
  };
  for (const row& r : rows) {
    d.set(r.id, r.set);
    EXPECT_EQ(d.caption(r.id), r.shown) << test_support::ascii(r.set.to_string().to_slice());
  }
  html::element* caption = html::behavior::caption_of(d.page.v(), d.page.at(u"i"));
  ASSERT_NE(caption, nullptr);
  // "-5" has two characters and "100" has three, so the limit is 3.
  EXPECT_EQ(test_support::ascii(caption->attributes.get(html::attribute_id_of_cstr("maxlength")).to_slice()), "3")
      << "the longer of the min and max texts";
  EXPECT_TRUE(caption->has_state(html::state::synthetic));
  EXPECT_EQ(d.page.at(u"n")->element_child_count(), 1) << "no step, no buttons";
}

TEST(NumericInputs, ChangingHandlerDecidesTheValue) {
  dialog d;
  // Answers the input's own event with another number. Up would make 8081 of 8080, so seeing 1234
  // proves that the data left in the event is used, not the sum computed before it.
  class replacer : public html::ctl {
  public:
    replacer() { subscriptions = 0x100; }
    bool on_event(html::view*, html::element*, html::event& ev) override {
      // The sinking pass and other event types are let through unhandled, so the number is
      // replaced just once the event is past sinking.
      if (ev.is_sinking() || ev.get_type() != 3) return false;
      ev.data = tool::value::make_int(1234);
      return true;
    }
  };
  d.page.at(u"port")->attach_behavior(d.page.v(), new replacer());
  d.focus(u"port");
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"port"), "1234");
}

TEST(NumericInputs, ButtonsRepeatWhileHeldWithOneChangePerEffectiveStep) {
  dialog d("<style>body{margin:0}</style><input type=integer id=q min=0 max=3 step=1 value=0>");
  html::element* plus = d.page.at(u"q")->nth_element_child(1);
  ASSERT_TRUE(plus && plus->has_class(tool::wchars(u"plus")));
  ASSERT_TRUE(d.page.at(u"q")->nth_element_child(2)->has_class(tool::wchars(u"minus")));
  gool::rect r = plus->border_box(d.page.v(), 4);
  gool::point on{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  d.page.move(on);
  // The button stays down until the release after the loop, so the steps in between come from one
  // held press.
  d.page.down(on);
  d.page.settle();
  EXPECT_EQ(d.page.v()->focus_element.ptr(), d.page.at(u"q")) << "the focus stays on the input";
  // Thirty rounds of 51 ms make 1530 ms of test clock, enough to reach the maximum of 3 and go on
  // repeating there. The timers are fired by hand, so no real time is waited for.
  for (int i = 0; i < 30; ++i) {
    winapi_testing::advance_clock(51);
    d.page.v()->fire_due_timers();
    d.page.settle();
  }
  d.page.up(on);
  EXPECT_EQ(d.caption(u"q"), "3");
  std::string log = d.page.take();
  size_t changes = 0;
  // The opening parenthesis in the search text keeps "q:changing(" out of the count. From 0 to 3
  // there are three effective steps, and the repeats at the maximum must add none.
  for (size_t at = log.find("q:change("); at != std::string::npos; at = log.find("q:change(", at + 1)) ++changes;
  EXPECT_EQ(changes, 3u) << log;
}

TEST(NumericInputs, MarkupItKeepsIsReused) {
  dialog d("<div id=a step=1></div><div id=b></div>");
  // Returns a handle, so the test holds the child itself and can later compare its address with
  // the caption the behavior uses.
  auto add = [&](const char16_t* id, uint32_t tag) {
    html::element_handle child(new html::element(tag));
    d.page.at(id)->append_child(html::node_handle(child.ptr()), d.page.v());
    return child;
  };
  html::element_handle a_caption = add(u"a", html::tag::id_caption);
  add(u"a", html::tag::id_button);
  add(u"a", html::tag::id_button);
  html::element_handle b_caption = add(u"b", html::tag::id_caption);
  // The behaviors are attached through the style after the children are in place, so they meet
  // existing markup. With step=1, "a" needs a caption and two buttons and keeps its three
  // children; "b" has no step and keeps its caption alone.
  d.page.at(u"a")->set_attribute(html::attribute::id_style, tool::ustring(u"behavior:number"), d.page.v());
  d.page.at(u"b")->set_attribute(html::attribute::id_style, tool::ustring(u"behavior:integer"), d.page.v());
  d.page.settle();
  EXPECT_EQ(html::behavior::caption_of(d.page.v(), d.page.at(u"a")), a_caption.ptr());
  EXPECT_EQ(d.page.at(u"a")->element_child_count(), 3);
  EXPECT_EQ(html::behavior::caption_of(d.page.v(), d.page.at(u"b")), b_caption.ptr());
  EXPECT_EQ(d.page.at(u"b")->element_child_count(), 1);
}

// Sums past 32 bits clamp instead of wrapping; what no number of the kind is shows as its own
// text and is invalid.
TEST(NumericInputs, NumbersThatDoNotFitNeitherWrapNorCrash) {
  dialog d("<input type=integer id=big step=10 value=2147483640>"
           "<input type=integer id=huge step=1e308 value=5>"
           "<input type=number id=far step=1e308 value=1e308>"
           "<input type=number id=nan step=NaN min=NaN max=Infinity value=NaN>"
           "<input type=decimal id=fine step=0." + std::string(399, '0') + "1 value=1>");
  d.focus(u"big");
  // 2147483640 plus 10 is 2147483650, three past the largest 32-bit integer. The first Up stops at
  // that limit and the second must stay there instead of turning negative.
  d.page.key(keys::up);
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"big"), "2147483647") << "clamped to 32 bits";
  d.page.key(keys::down);
  EXPECT_EQ(d.caption(u"big"), "2147483637");
  d.focus(u"huge");
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"huge"), "5") << "a step no integer holds steps nothing";
  // Ten billion does not fit 32 bits, so a set value is marked invalid rather than clamped as a
  // step is.
  d.set(u"huge", tool::value::make_float(1e10));
  EXPECT_TRUE(d.invalid(u"huge"));
  d.focus(u"far");
  // 1e308 plus 1e308 exceeds the largest double, about 1.8e308, and would become infinity. The
  // input must keep a finite, valid number instead.
  d.page.key(keys::up);
  EXPECT_FALSE(d.invalid(u"far")) << "a step past the largest double is none";
  EXPECT_GT(d.page.value(u"far").get_double(), 9e307);
  d.set(u"far", tool::value::make_float(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(d.invalid(u"far"));
  EXPECT_TRUE(d.empty(u"nan")) << "an initial value that is no number leaves the caption empty";
  d.focus(u"nan");
  d.page.key(keys::up);
  EXPECT_EQ(d.caption(u"nan"), "") << "a step that is no number steps nothing";
  // The same NaN that leaves the caption empty as an initial value is "invalid" when set later,
  // and reads back as undefined.
  d.set(u"nan", tool::value::make_float(std::nan("")));
  EXPECT_TRUE(d.invalid(u"nan")) << d.caption(u"nan");
  EXPECT_TRUE(d.page.value(u"nan").is_undefined());
  d.focus(u"fine");
  d.page.key(keys::up);
  // The step has 399 zeros and a 1 after its point, hence 400 digits. Such a step is too small for
  // a double, so the value stays 1, but its text still takes the step's digit count: 1 + 1 + 400 =
  // 402.
  EXPECT_EQ(d.caption(u"fine").size(), 402u) << "one, a point and 400 digits";
}

TEST(NumericInputs, ZoneOffsetsOfTheTimezoneAttribute) {
  // Offsets are counted in units of 100 ns, 600 million to the minute.
  constexpr int64_t minute = 600'000'000;
  struct row {
    const char16_t* text;
    int64_t ticks;
  };
  // "+05:30" is 5 * 60 + 30 = 330 minutes. Spaces after the sign and the colon are accepted, while
  // text of another form, or with more hours than can be held, gives 0 and not an overflowed
  // number.
  const row rows[] = {
      {u"+05:30", 330 * minute}, {u"-3:00", -180 * minute}, {u"+5", 0}, {u"utc", 0}, {u"UTC", 0},
      {u"+ 5: 30", 330 * minute}, {u"5:30 CET", 0}, {u"99999999999999999999:00", 0}, {u"+9999999999999:00", 0},
  };
  for (const row& r : rows)
    EXPECT_EQ(html::behavior::parse_zone_offset(tool::wchars(r.text)), r.ticks) << test_support::ascii(r.text);
  // Both "local" and an empty text mean the machine's own offset. Comparing with the library's
  // answer keeps the test independent of the zone it runs in.
  EXPECT_EQ(html::behavior::parse_zone_offset(tool::wchars(u"local")), tool::date_time::local_offset());
  EXPECT_EQ(html::behavior::parse_zone_offset({}), tool::date_time::local_offset());
}

}  // namespace
