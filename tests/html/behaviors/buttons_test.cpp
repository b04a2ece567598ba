// Buttons, check boxes, radios, toggles and labels driven by the mouse and the keys through the
// view, with the events they raise and the states and values they keep.
#include <gtest/gtest.h>

#include "controls_page.h"
#include "html/dom/element.h"

namespace {

using controls_test::controls_page;

// Each case gets a fresh page and its whole event log is compared, so an extra event fails as
// surely as a missing one. The log writes the element's id, the event and a number, which is 0 for
// a mouse press and 1 for a key press.
TEST(ButtonControls, PressAndClickByMouseAndKeys) {
  struct button_case {
    const char* name;
    void (*act)(controls_page&);
    const char* events;
  } cases[] = {
      {"click", [](controls_page& p) { p.click(u"b"); }, "b:press(0) b:click(1)"},
      {"released outside",
       [](controls_page& p) {
         p.move(p.middle(u"b"));
         p.down(p.middle(u"b"));
         // The pointer leaves before the release, so the press is logged but no click follows.
         p.move(p.middle(u"other"), 1);
         p.up(p.middle(u"other"));
       },
       "b:press(0)"},
      {"Space", [](controls_page& p) { p.v()->set_focus(p.at(u"b"), 0, false), p.key(32); }, "b:press(1) b:click(1)"},
      {"Enter", [](controls_page& p) { p.v()->set_focus(p.at(u"b"), 0, false), p.key(257); }, "b:press(1) b:click(1)"},
      {"another key's release",
       [](controls_page& p) {
         p.v()->set_focus(p.at(u"b"), 0, false);
         // Raw key calls are used here so that the key released can differ from the one pressed:
         // Space goes down, A comes up, and the button must not click.
         p.v()->on_key(0, 32, 0, 0);
         p.v()->on_key(1, 'A', 0, 0);
       },
       "b:press(1)"},
      {"Space with Ctrl", [](controls_page& p) { p.v()->set_focus(p.at(u"b"), 0, false), p.key(32, 1); }, ""},
      {"script click", [](controls_page& p) {
         // The click is asked of the behavior directly, without any input, so no press comes
         // before it.
         html::method_params call;
         call.call_kind = html::method_params::click;
         p.at(u"b")->call_behavior_method(p.v(), call);
       },
       "b:click(1)"},
  };
  for (const button_case& c : cases) {
    controls_page p("<button id=b>Go</button> <span id=other>elsewhere</span>");
    c.act(p);
    EXPECT_EQ(p.take(), c.events) << c.name;
  }
}

TEST(ButtonControls, InputButtonShowsItsValueAsCaption) {
  controls_page p("<input type=submit id=s value='Send'>");
  html::element* s = p.at(u"s");
  // The value attribute becomes a real child of the input, which is what gives the button a text
  // and a width.
  ASSERT_EQ(s->children.length(), 1u);
  EXPECT_EQ(s->get_text(), tool::ustring(u"Send"));
  EXPECT_GT(s->border_box(p.v(), 0).width(), 20);
}

// A caption of several words stays on one line, as wide as a button holding the same words,
// whatever kind of input button shows it.
TEST(ButtonControls, InputButtonCaptionStaysOnOneLine) {
  for (const char* type : {"submit", "button", "reset"}) {
    controls_page p(std::string("<input type=") + type + " id=i value='Google Search'> <button id=b>Google Search</button>");
    // Both boxes come from the same page, so they share font and layout, and a caption that
    // wrapped would differ in width or height.
    gool::rect input = p.at(u"i")->border_box(p.v(), 0), button = p.at(u"b")->border_box(p.v(), 0);
    EXPECT_EQ(input.width(), button.width()) << type;
    EXPECT_EQ(input.height(), button.height()) << type;
  }
}

TEST(CheckBoxes, StatesCycleAndValues) {
  struct cycle_case {
    const char* markup;
    const char* values;  // before and after each of three clicks
  } cases[] = {
      {"<input type=checkbox id=c>", "- true false true"},
      {"<input type=checkbox id=c checked>", "true false true false"},
      {"<input type=checkbox id=c checked=false>", "false true false true"},
      {"<input type=checkbox id=c value=yes checked>", "yes undefined yes undefined"},
      {"<input type=checkbox id=c three-state>", "- null true false"},
      {"<input type=checkbox id=c three-state checked=null>", "null true false null"},
      {"<input type=checkbox id=c three-state checked=undefined>", "null true false null"},
      {"<input type=checkbox id=c three-state checked=false>", "- null true false"},
  };
  for (const cycle_case& c : cases) {
    controls_page p(c.markup);
    std::string seen;
    auto note = [&] {
      tool::value v;
      // A dash is noted when the view has no value to give or when the box is in none of the three
      // states, as for a plain box before its first click.
      bool known = p.v()->get_element_value(p.at(u"c"), v) &&
                   p.has(u"c", html::state::checked | html::state::unchecked | html::state::empty);
      // Undefined is tested before the conversion to text, so an unchecked box with value=yes
      // reads "undefined", while the mixed state of a three-state box reads "null".
      std::string text = !known ? "-" : v.is_undefined() ? "undefined" : test_support::ascii(v.to_string().to_slice());
      seen += (seen.empty() ? "" : " ") + text;
    };
    note();
    // Three clicks take a three-state box through its full cycle: from null it goes to true, false
    // and back to null.
    for (int i = 0; i < 3; ++i) {
      p.click(u"c");
      note();
    }
    EXPECT_EQ(seen, c.values) << c.markup;
    // The log covers all three clicks, and the search needs one place in it where the change comes
    // directly before the click.
    EXPECT_NE(p.take().find("c:change(1) c:click(1)"), std::string::npos) << c.markup;
  }
}

TEST(RadioButtons, GroupsByNameAndForm) {
  // The page holds three groups: a and b, then c with the same name in another form, then the
  // unnamed d and e.
  controls_page p(
      "<form><input type=radio name=g id=a checked><input type=radio name=g id=b></form>"
      "<form><input type=radio name=g id=c checked></form>"
      "<div><input type=radio id=d checked><input type=radio id=e><button id=f>x</button></div>");
  p.click(u"b");
  EXPECT_TRUE(p.has(u"b", html::state::checked));
  EXPECT_TRUE(p.has(u"a", html::state::unchecked)) << "the same name in the same form";
  EXPECT_TRUE(p.has(u"c", html::state::checked)) << "another form is another group";
  EXPECT_EQ(p.take(), "b:press(0) b:change(1) b:click(1)");
  p.click(u"b");
  EXPECT_TRUE(p.has(u"b", html::state::checked)) << "a checked radio stays checked";
  // Clicking a radio that is already checked still raises press and click, but no change.
  EXPECT_EQ(p.take(), "b:press(0) b:click(1)");
  p.click(u"e");
  EXPECT_TRUE(p.has(u"d", html::state::unchecked)) << "unnamed radios of one parent and tag";
  EXPECT_EQ(p.value_text(u"e"), "true");
  // An unchecked radio has no value at all, unlike a check box without a value attribute, which
  // gives false.
  EXPECT_TRUE(p.value(u"d").is_undefined());
}

TEST(LabelControls, ForwardHoverPressAndClick) {
  controls_page p("<label id=l>Remember me <input type=checkbox id=c></label> <label id=m for=t>Text</label>"
                  "<span id=t tabindex=0>t</span>");
  gool::point on_label = p.middle(u"l");
  // The middle of the label could fall on the check box inside it, so the point is moved to 3
  // pixels from the left edge, over the words.
  on_label.x = p.at(u"l")->border_box(p.v(), 4).left + 3;
  p.move(on_label);
  EXPECT_TRUE(p.has(u"c", html::state::hover));
  p.down(on_label);
  EXPECT_TRUE(p.has(u"c", html::state::active));
  p.up(on_label);
  p.settle();
  EXPECT_TRUE(p.has(u"c", html::state::checked)) << "the click reached the check box";
  EXPECT_FALSE(p.has(u"c", html::state::active));
  p.click(u"m");
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"t")) << "a target that takes no click gets the focus";
}

TEST(ButtonControls, ArrowsMoveTheFocusAmongSiblings) {
  controls_page p("<div><button id=a>A</button><button id=b>B</button><button id=c disabled>C</button>"
                  "<button id=d>D</button></div>");
  p.v()->set_focus(p.at(u"a"), 0, false);
  // Key 262 moves the focus forward and 263 back. From a the steps go to b, d, a, and then back to
  // d, with c skipped because it is disabled.
  p.key(262);
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"b"));
  p.key(262);
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"d")) << "the disabled one is passed over";
  p.key(262);
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"a")) << "wraps at the end";
  p.key(263);
  EXPECT_EQ(p.v()->focus_element.ptr(), p.at(u"d")) << "and at the start";
}

TEST(ToggleControls, OptionsGiveTheValues) {
  controls_page p("<toggle id=t><option value=off>Off</option><option value=on>On</option></toggle>");
  EXPECT_EQ(p.value_text(u"t"), "off");
  p.click(u"t");
  EXPECT_EQ(p.value_text(u"t"), "on");
  // Setting the value works backwards to the state: "off" belongs to the first option, which is
  // the unchecked one.
  p.v()->set_element_value(p.at(u"t"), tool::value::make_string(u"off"));
  EXPECT_TRUE(p.has(u"t", html::state::unchecked));
}

}  // namespace
