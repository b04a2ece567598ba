// Sliders on both axes: limits repaired and values normalised, the knob placed by
// "slider-position" in pixels, keys, the wheel, drags and pans, the buddy, and values refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls_page.h"
#include "html/behaviors/slider.h"
#include "html/dom/element.h"
#include "html/view/event_gesture.h"

namespace {

using controls_test::controls_page;

// The result is tested before use in the first test, since an element whose markup did not give it
// a slider has no such control to return.
html::behavior::slider_ctl* slider_control(html::element* e) {
  return controls_test::control_of<html::behavior::slider_ctl>(e);
}

// The limits are read through the slider's named methods, called without arguments, so the text
// shows what a script would get after the repairs and not what the markup said.
std::string limits(controls_page& p) {
  html::behavior::slider_ctl* s = slider_control(p.at(u"s"));
  tool::value out;
  std::string text;
  for (const char* name : {"min", "max", "step"}) {
    s->call_method_by_name(p.v(), p.at(u"s"), tool::chars(name), nullptr, 0, out);
    text += (text.empty() ? "" : " ") + test_support::ascii(out.to_string());
  }
  return text;
}

// The knob's middle along the track from the track's start, in pixels.
int knob_offset(controls_page& p) {
  // The knob is the slider's first child element. The axis is taken from the shape of the track,
  // so a square one would count as horizontal. A vertical offset runs from the top, which puts the
  // lowest value at the far end.
  html::element* s = p.at(u"s");
  html::element* knob = s->get_first_element_child();
  gool::rect track = s->content_box(p.v(), 4), k = knob->border_box(p.v(), 4);
  bool vertical = track.height() > track.width();
  return vertical ? (k.top + k.bottom) / 2 - track.top : (k.left + k.right) / 2 - track.left;
}

// The knob stands at (value - min) / (max - min), counted from the far end on a vertical slider:
// 50 of 200 gives 0.75. Swapped limits are exchanged, equal ones get a span of 100, so 5 to 105
// puts 50 at 0.45, and limits that are not finite or too large fall back to 0 and 100. The
// ten-digit case reads back capped at 2147483647, yet its knob still stands at 0.9, so the
// position comes from the uncapped numbers.
TEST(SliderControls, LimitsValuesAndKnob) {
  struct slider_case {
    const char* markup;
    const char* limits;  // min max step as read back
    const char* value;
    double knob;         // the knob's place along the track, 0 to 1 from its start
  } cases[] = {
      {"<input type=range id=s>", "0 100 0", "0", 0},
      {"<input type=vslider id=s>", "0 100 0", "0", 1},
      {"<input type=range id=s min=10 max=0 value=3>", "0 10 0", "3", 0.3},
      {"<input type=range id=s min=2 max=100 step=5 value=9>", "2 100 5", "7", 5.0 / 98},
      {"<input type=range id=s min=0.2 max=10 step=0.5 value=0.9>", "0.2 10.0 0.5", "1.0", 0.8 / 9.8},
      {"<input type=range id=s min=5 max=5 value=50>", "5 105 0", "50", 0.45},
      {"<input type=vslider id=s max=200 value=50>", "0 200 0", "50", 0.75},
      {"<input type=range id=s max=1e308 min=NaN value=Infinity step=1e39>", "0 100 0", "0", 0},
      {"<input type=range id=s max=10000000000 value=9000000000>", "0 2147483647 0", "2147483647", 0.9},
      {"<input type=range id=s value=400.33333333333333333333333333333333333333333333333333>", "0.0 100.0 0.0", "100.0", 1},
  };
  for (const slider_case& c : cases) {
    controls_page p(c.markup);
    ASSERT_TRUE(slider_control(p.at(u"s"))) << c.markup;
    EXPECT_EQ(limits(p), c.limits) << c.markup;
    EXPECT_EQ(p.value_text(u"s"), c.value) << c.markup;
    html::element* s = p.at(u"s");
    gool::rect track = s->content_box(p.v(), 4);
    int length = std::max(track.width(), track.height());
    // The longer side is the track's length on either axis, matching the choice in knob_offset.
    // The tolerance allows for the rounding of whole pixels.
    EXPECT_NEAR(knob_offset(p), c.knob * length, 1.5) << c.markup << " on " << length;
  }
}

// A fresh page is built for each row, so all start from 30. Key 262 adds one step of 5 on a
// horizontal slider, takes one away when inverted, and does nothing on a vertical one. Key 266
// moves by 10, but down on the horizontal slider and up on the vertical. Key 268 likewise goes to
// 0 on one and to 60 on the other.
TEST(SliderControls, KeysStepAlongTheAxis) {
  struct key_case {
    const char* markup;
    int key;
    const char* value;
  } cases[] = {
      {"<input type=range id=s max=60 value=30 step=5>", 262, "35"},   {"<input type=range id=s max=60 value=30 step=5>", 263, "25"},
      {"<input type=range id=s max=60 value=30 step=5>", 264, "30"},   {"<input type=range id=s max=60 value=30 step=5>", 266, "20"},
      {"<input type=range id=s max=60 value=30 step=5>", 267, "40"},   {"<input type=range id=s max=60 value=30 step=5>", 268, "0"},
      {"<input type=range id=s max=60 value=30 step=5>", 269, "60"},   {"<input type=vslider id=s max=60 value=30 step=5>", 265, "35"},
      {"<input type=vslider id=s max=60 value=30 step=5>", 266, "40"}, {"<input type=vslider id=s max=60 value=30 step=5>", 268, "60"},
      {"<input type=vslider id=s max=60 value=30 step=5>", 262, "30"},
      {"<input type=range id=s max=60 value=30 step=5 inverted=true>", 262, "25"},
  };
  for (const key_case& c : cases) {
    controls_page p(c.markup);
    p.v()->set_focus(p.at(u"s"), 0, false);
    p.settle();
    // Focusing may log events of its own; they are dropped so that the comparison below sees the
    // key's events alone.
    p.take();
    p.key(c.key);
    EXPECT_EQ(p.value_text(u"s"), c.value) << c.markup << " key " << c.key;
    std::string events = p.take();
    // Rows whose value stays at 30 are left out, as a key without effect has no change to report.
    // The others need one change followed by two clicks, in that order.
    if (std::string(c.value) != "30") EXPECT_EQ(events, "s:change(1) s:click(1) s:click(1)") << c.markup << " " << c.key;
  }
}

TEST(SliderControls, PointerWheelAndPans) {
  controls_page p("<input type=range id=s max=100 style='width:200px'> <span id=b>-</span>"
                  "<input type=range id=t max=100 buddy=b style='width:200px'>");
  // The buddy is found by its id, and it shows 0 before any input, although its markup holds a
  // dash.
  EXPECT_EQ(test_support::ascii(p.at(u"b")->get_text()), "0") << "the buddy shows the value from the start";
  html::element* s = p.at(u"s");
  gool::rect track = s->content_box(p.v(), 4);
  int y = (track.top + track.bottom) / 2;
  // A press on the track jumps there, and the drag follows the pointer with a "change" a move.
  p.move({track.left + track.width() / 2, y});
  p.down({track.left + track.width() / 2, y});
  EXPECT_EQ(p.value_text(u"s"), "50");
  p.move({track.left + track.width() / 4, y}, 1);
  EXPECT_EQ(p.value_text(u"s"), "25");
  // The pointer has not moved, but the message still reports a change, which makes it the third of
  // the four counted below: the press, two moves to 25 and the move past the end. The release adds
  // none.
  p.move({track.left + track.width() / 4, y}, 1);
  // The pointer is 300 pixels beyond the track, so this shows both that the drag goes on outside
  // the slider and that the value stops at its maximum.
  p.move({track.right + 300, y}, 1);
  EXPECT_EQ(p.value_text(u"s"), "100");
  p.up({track.right + 300, y});
  EXPECT_EQ(p.take(), "s:change(0) s:change(0) s:change(0) s:change(0)");
  EXPECT_EQ(p.v()->focus_element.ptr(), s);
  EXPECT_NEAR(knob_offset(p), track.width(), 1.5);
  // The wheel steps by one either way on a horizontal slider.
  p.v()->on_mouse(6, uint32_t(uint16_t(int16_t(-360))), 0, {track.left + 5, y}, 4);
  p.settle();
  std::string after_wheel = p.value_text(u"s");
  EXPECT_TRUE(after_wheel == "99") << after_wheel;
  // A pan sets the value from the gesture's place.
  html::event_gesture pan(s, html::event_gesture::gesture_pan);
  // A tenth of the track gives 10 on a scale of 0 to 100. The left edge is read anew with 0 as the
  // second argument, not taken from the box used for the mouse points.
  pan.position = {s->content_box(p.v(), 0).left + track.width() / 10, 5};
  EXPECT_TRUE(p.v()->offer_gesture_to_controls(s, pan));
  EXPECT_EQ(p.value_text(u"s"), "10");
  // The buddy shows the value; what no slider holds is refused.
  html::element* t = p.at(u"t");
  // A finite value beyond the limits is accepted and clamped, so a million becomes 100. The values
  // in the loop below are refused outright and leave the 100 standing; 1e308 is among them
  // although it is finite.
  EXPECT_TRUE(p.v()->set_element_value(t, tool::value::make_float(1e6)));
  EXPECT_EQ(test_support::ascii(p.at(u"b")->get_text()), "100");
  for (double bad : {double(NAN), double(INFINITY), -double(INFINITY), 1e308}) {
    EXPECT_FALSE(p.v()->set_element_value(t, tool::value::make_float(bad))) << bad;
    EXPECT_EQ(p.value_text(u"t"), "100") << bad;
  }
  tool::value out;
  const tool::value range[] = {tool::value::make_int(-50), tool::value::make_int(50)};
  // Narrowing the range to -50 and 50 pulls the current 100 down to the new maximum. A range with
  // NaN in it is refused as a whole by the call below.
  EXPECT_TRUE(slider_control(t)->call_method_by_name(p.v(), t, tool::chars("sliderRange"), range, 2, out));
  EXPECT_EQ(p.value_text(u"t"), "50");
  const tool::value bad_range[] = {tool::value::make_int(0), tool::value::make_float(NAN)};
  EXPECT_FALSE(slider_control(t)->call_method_by_name(p.v(), t, tool::chars("sliderRange"), bad_range, 2, out));
}

}  // namespace
