// The multiple and check-mark lists by injected input: Control and Shift clicks and keys, the
// value as an array, check-mark icon clicks, Space and Control+A.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "list_input.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element.h"
#include "html/view/event_mouse.h"

namespace {

using controls_test::controls_page;
using html::behavior::keys::ctrl;
using html::behavior::keys::shift;
namespace keys = html::behavior::keys;

// The digits of the ids ("o1" … "o9") of the options holding the bit, in order.
std::string with_bit(controls_page& p, uint64_t bit) {
  // Ids are probed as o1 to o9 and one the page lacks is skipped, so lists of any shorter length
  // share this helper. An option numbered ten or more would go unseen. With no holder the result
  // is "-", which keeps "nothing checked" visible in a failure message.
  std::string out;
  for (char16_t d = u'1'; d <= u'9'; ++d) {
    char16_t id[] = {u'o', d, 0};
    if (p.at(id) && p.has(id, bit)) out += char(d);
  }
  return out.empty() ? "-" : out;
}

// The point is taken once, before the press, so press and release land on the same place, and both
// carry the modifiers. The page settles last, so the states read afterwards are the final ones.
void click_with(controls_page& p, const char16_t* id, uint32_t modifiers) {
  gool::point at = p.middle(id);
  p.move(at);
  p.down(at, 1, modifiers);
  p.up(at, 1, modifiers);
  p.settle();
}

std::string options(int count) {
  std::string out;
  // The value is the bare number while the text reads "Option 3", so a 3 read back can only have
  // come from the value attribute.
  for (int i = 1; i <= count; ++i) out += "<option id=o" + std::to_string(i) + " value=" + std::to_string(i) + ">Option " + std::to_string(i) + "</option>";
  return out;
}

// The steps share one page, so a row starts from what the row before left and their order matters.
// A plain click resets both sets; Shift replaces the checked set with the range from the anchor:
// with 2 anchored, o5 gives 2345 and then o1 gives 12. Control toggles one option and adds it to
// the anchors, where it stays even when the second click unchecks it.
TEST(MultipleSelection, ClicksToggleAndExtendFromTheAnchor) {
  struct click_case {
    const char16_t* option;
    uint32_t modifiers;
    const char* checked;
    const char* anchors;
  } steps[] = {
      {u"o2", 0, "2", "2"},
      {u"o5", shift, "2345", "2"},
      {u"o1", shift, "12", "2"},  // the anchor stays
      {u"o4", ctrl, "124", "24"},
      {u"o4", ctrl, "12", "24"},  // unchecked, still anchored
      {u"o6", 0, "6", "6"},
      {u"o3", ctrl | shift, "3456", "6"},  // Control keeps the rest
  };
  controls_page p("<select id=s multiple size=8>" + options(6) + "</select>");
  for (const click_case& c : steps) {
    click_with(p, c.option, c.modifiers);
    EXPECT_EQ(with_bit(p, html::state::checked), c.checked) << test_support::ascii(c.option) << " " << c.modifiers;
    EXPECT_EQ(with_bit(p, html::state::anchor), c.anchors) << test_support::ascii(c.option);
    // Cutting off the "o" leaves the digit of the clicked option. The current bit follows the
    // click even when that click unchecks the option, as the second Control click on o4 does.
    EXPECT_EQ(with_bit(p, html::state::current), test_support::ascii(c.option).substr(1)) << "one current option";
  }
  // The last step left 3 to 6 checked. The "n" marks a number and "s" a string, so the values come
  // back as numbers in list order, not in the order of clicking.
  EXPECT_EQ(controls_test::list_value_items(p, u"s", true), "n3,n4,n5,n6");
}

// The Shift click checks both o2 and o3 from the anchor o1, yet raises a single change: events
// count user actions, not options altered. The log is emptied by take(), or the second expectation
// would see two entries.
TEST(MultipleSelection, EachClickRaisesOneChange) {
  controls_page p("<select id=s multiple>" + options(3) + "</select>");
  click_with(p, u"o1", 0);
  EXPECT_EQ(p.take(), "s:change(0)");
  click_with(p, u"o3", shift);
  EXPECT_EQ(p.take(), "s:change(0)");
}

// With nothing current the first Down lands on o1. The Shift moves grow the range from o2, and
// Control+Down reaches o5 and adds it. Shift+Up then goes to o4 and spans from the anchor o2,
// giving 234; measured from o5 it would give 45.
TEST(MultipleSelection, KeysMoveAndExtend) {
  struct key_case {
    int key;
    uint32_t modifiers;
    const char* checked;
  } steps[] = {
      {keys::down, 0, "1"}, {keys::down, 0, "2"}, {keys::down, shift, "23"}, {keys::down, shift, "234"},
      {keys::down, ctrl, "2345"},  // Control alone toggles the option reached
      {keys::up, shift, "234"},    // from the first anchored option
      {keys::home, 0, "1"},
  };
  controls_page p("<select id=s multiple size=8>" + options(6) + "</select>");
  p.v()->set_focus(p.at(u"s"), 0, false);
  for (const key_case& k : steps) {
    p.key(k.key, k.modifiers);
    EXPECT_EQ(with_bit(p, html::state::checked), k.checked) << "key " << k.key << " " << k.modifiers;
  }
  EXPECT_EQ(controls_test::list_value_items(p, u"s", true), "n1");
}

// In the first case two options share the value 1 and two items name it, once as a number and once
// as text, yet a single n1 comes back. A lone number works without an array around it. A value
// that matches nothing, or an undefined one, leaves the list undefined, not an empty array.
TEST(MultipleSelection, ValuesAreArrays) {
  struct value_case {
    const char* markup;
    tool::value set;
    const char* expected;
  } cases[] = {
      {"<option id=o1 value=1>a</option><option id=o2 value=1>b</option><option id=o3 value=2>c</option>",
       controls_test::value_array({tool::value::make_int(1), tool::value::make_string(u"1")}), "n1"},
      {"<option id=o1 value=1>a</option><option id=o2 value=2>b</option>", tool::value::make_int(2), "n2"},
      {"<option id=o1 value=1>a</option><option id=o2 value=2>b</option>", tool::value::make_string(u"zz"), "undefined"},
      {"<option id=o1 value=1>a</option><option id=o2 value=2>b</option>", tool::value(), "undefined"},
  };
  for (const value_case& c : cases) {
    controls_page p(std::string("<select id=s multiple as=string>") + c.markup + "</select>");
    p.v()->set_element_value(p.at(u"s"), c.set);
    EXPECT_EQ(controls_test::list_value_items(p, u"s", true), c.expected) << c.markup;
    EXPECT_EQ(with_bit(p, html::state::current), "-") << "no option is current after a value";
    EXPECT_EQ(p.take(), "") << "a value raises nothing";
  }
}

// Several selected options all stay checked here, unlike in a single list, but only the first
// becomes current. An option without a value gives its text with the outer blanks cut, so "  c  "
// reads back as the string c.
TEST(MultipleSelection, AttachChecksEverySelectedOption) {
  controls_page p("<select id=s multiple><option id=o1 selected value=1.5>a</option><option id=o2>b</option>"
                  "<option id=o3 selected>  c  </option></select>");
  EXPECT_EQ(with_bit(p, html::state::checked), "13");
  EXPECT_EQ(with_bit(p, html::state::current), "1") << "one keyboard cursor";
  EXPECT_EQ(controls_test::list_value_items(p, u"s", true), "n1.5,sc") << "values parsed as literals whatever \"as\" says";
  EXPECT_EQ(p.take(), "");
}

TEST(CheckmarkSelection, OnlyTheIconAndSpaceCheck) {
  controls_page p("<select id=s type=checkmarks size=6>" + options(4) + "</select>");
  // This logger writes into the same log as the page, so the entries below also show the order
  // between the option's own event and the list's change.
  p.at(u"o2")->attach_behavior(p.v(), new controls_test::code_logger(p.log, "o2", {5}));
  click_with(p, u"o2", 0);
  EXPECT_EQ(with_bit(p, html::state::checked), "-") << "a click on the text";
  EXPECT_EQ(with_bit(p, html::state::current), "2");
  // The click on the text still raises the option's event and makes it current, but without a
  // check there is no change from the list.
  EXPECT_EQ(p.take(), "o2:5(0)");
  // The button going down on the icon is enough to check; no release is sent.
  controls_test::mouse_on_icon(p, html::event_mouse::mouse_down, u"o2", u"o2");
  EXPECT_EQ(with_bit(p, html::state::checked), "2");
  EXPECT_EQ(p.take(), "o2:5(0) s:change(0)");
  // The move goes from o2 to o3 and reports a change with reason 1, the one seen for keys, though
  // the checked set stays as it was. Space then checks o3 and keeps o2.
  p.key(keys::down);
  EXPECT_EQ(with_bit(p, html::state::checked), "2") << "moving checks nothing";
  EXPECT_EQ(p.take(), "s:change(1)");
  p.key(keys::space);
  EXPECT_EQ(with_bit(p, html::state::checked), "23");
  EXPECT_EQ(p.take(), "s:change(1)");
  EXPECT_EQ(controls_test::list_value_items(p, u"s", true), "n2,n3");
  auto* list = controls_test::control_of<html::behavior::select_ctl>(p.at(u"s"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->get_selected_option(), nullptr) << "the check-mark list selects no single option";
}

// The first option decides for the whole list. Unchecked, it makes Control+A check all four;
// checked, it makes the same key clear them all, o2 included.
TEST(CheckmarkSelection, ControlAFollowsTheFirstOption) {
  struct all_case {
    const char* first;
    const char* checked;
  } cases[] = {{"", "1234"}, {" selected", "-"}};
  for (const all_case& c : cases) {
    controls_page p(std::string("<select id=s type=checkmarks><option id=o1") + c.first + ">a</option>"
                    "<option id=o2 selected>b</option><option id=o3>c</option><option id=o4>d</option></select>");
    p.v()->set_focus(p.at(u"s"), 0, false);
    // Anything logged while focusing is dropped here, so the empty log expected below speaks of
    // Control+A alone.
    p.take();
    EXPECT_TRUE(p.key('A', ctrl));
    EXPECT_EQ(with_bit(p, html::state::checked), c.checked) << c.first;
    EXPECT_EQ(p.take(), "") << "no event";
  }
}

}  // namespace
